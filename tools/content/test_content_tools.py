#!/usr/bin/python3
"""Tests for the content tools: the EID reader they share, the structure
drawing tool and the content checker (each seeded fault must be reported).

    /usr/bin/python3 tools/content/test_content_tools.py
"""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_content  # noqa: E402
import eid  # noqa: E402
import structures  # noqa: E402

RUNTIME = os.path.normpath(os.path.join(HERE, "..", "..", "runtime"))


class EidReaderTest(unittest.TestCase):
    EXAMPLE = [
        "A free line before the first section is ignored.",
        "TOOL {",
        '    name : "Stone axe";',
        "    damage : 4;",
        "    tags : [sharp, tool, heavy\\, slow];",
        '    note : "";',
        "}",
        "  OTHER\t{  ",
        "    level : 2;",
        "    };",
        "    after : 3;",
        "}",
    ]

    def test_sections(self):
        tool = eid.parse_values(eid.section_text(self.EXAMPLE, "TOOL"))
        self.assertEqual(tool, {"name": "Stone axe", "damage": "4",
                                "tags": "sharp,tool,heavy\\,slow", "note": ""})
        # "};" does not close a section; its characters join the text.
        other = eid.section_text(self.EXAMPLE, "OTHER")
        self.assertIn("};", other)
        self.assertIsNone(eid.section_text(self.EXAMPLE, "MISSING"))
        self.assertIsNone(eid.section_text(["X {}", "a : 1;", "}"], "X"))

    def test_lists_and_numbers(self):
        cases = [
            ("sharp,tool,heavy\\,slow", ["sharp", "tool", "heavy,slow"]),
            ("", []),
            (",a,b", [",a", "b"]),
            ("a,,b", ["a", ",b"]),
        ]
        for raw, items in cases:
            self.assertEqual(eid.split_list(raw), items, raw)
        self.assertEqual(eid.get_int(" -12abc"), -12)
        self.assertIsNone(eid.get_int("abc"))
        self.assertIsNone(eid.get_int("99999999999"))
        self.assertEqual(eid.get_float("2.5x"), 2.5)
        self.assertRaises(ValueError, eid.to_bool, "yes")

    def test_tokenizer_keeps_control_characters_in_quotes(self):
        text = 'tiles : "\x17\x19!#+~";width : 3;'
        self.assertEqual(eid.parse_values(text), {"tiles": "\x17\x19!#+~", "width": "3"})


class StructureToolTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.legend = {"~": "~", "+": "+", "#": chr(36), ".": chr(23)}

    def tearDown(self):
        shutil.rmtree(self.dir)

    def drawing(self, text):
        path = os.path.join(self.dir, "d.txt")
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_reads_a_drawing(self):
        path = self.drawing("A hut.\nfile: houses.eid\nsection: HUT\n---\n###\n#.+\n~~~\n")
        self.assertEqual(structures.read_drawing(path, self.legend),
                         ("houses.eid", "HUT", 3, 3, "$$$$\x17+~~~"))

    def test_rejects_bad_drawings(self):
        cases = [
            ("file: a.eid\nsection: X\n---\n###\n##\n", "wide"),
            ("file: a.eid\nsection: X\n---\n#?#\n", "not in the legend"),
            ("section: X\n---\n###\n", "file:"),
            ("file: a.eid\nsection: X\n###\n", "---"),
        ]
        for text, msg in cases:
            with self.assertRaises(structures.DrawingError) as cm:
                structures.read_drawing(self.drawing(text), self.legend)
            self.assertIn(msg, str(cm.exception))

    def test_committed_structures_are_up_to_date(self):
        texts, _ = structures.build()
        for out, text in texts.items():
            with open(os.path.join(structures.EID_DIR, "structures", out), "rb") as f:
                self.assertEqual(f.read(), text.encode("latin-1"), out)


class CheckerTest(unittest.TestCase):
    """Each case seeds one fault into a copy of the content and expects the
    checker to name it."""

    # (file under dat/eid, text to replace (first occurrence), replacement, expected message part)
    FAULTS = [
        ("items/food.eid", "1, COOKED_MEAT]", "1, COOKED_MEET]", "item 'COOKED_MEET' is not defined"),
        ("tiles/plants.eid", '"PLANT_FIBER"', '"PLANT_FIBRE"', "item 'PLANT_FIBRE' is not defined"),
        ("tiles/plants.eid", 'replacement : "TILE_GRASS"', 'replacement : "TILE_GRAS"', "tile 'TILE_GRAS' is not defined"),
        ("tiles/terrain.eid", "id : 35;", "id : 36;", "no tile has id 35"),
        ("tiles/terrain.eid", "id : 1;", "id : 101;", "no tile has id 1"),
        ("tiles/terrain.eid", "walkable : true;", "walkable : yes;", "not true/false/1/0"),
        ("tiles/terrain.eid", '"movement/grass1.wav"', '"movement/grass9.wav"', "not a known sound file"),
        ("tiles/terrain.eid", "TILE_MUD, ", "", "defined but not listed"),
        ("items/nature.eid", '"item_rock"', '"item_rokc"', "sprite item_rokc is not in"),
        ("items/tools.eid", "[emmissive,", "[emissive,", "unknown attribute 'emissive'"),
        ("items/tools.eid", "spriteColor", "spritecolor", "unknown keys spritecolor"),
        ("items/materials.eid", "CORDAGE, LEATHER", "CORDAGE, LEATHER, ROPE", "listed but not defined"),
        ("items/nature.eid", 'growsInto : "TOMATO"', 'growsInto : "TOMATOE"', "item 'TOMATOE' is not defined"),
        ("items/nature.eid", 'buildsWall : "TILE_STONE"', 'buildsWall : "TILE_STON"', "tile 'TILE_STON' is not defined"),
        ("items/nature.eid", "buildCost : 1;", "buildCost : 0;", "buildCost is 0, below 1"),
        ("items/materials.eid", "holdsItems : true;", "holdsItems : yes;", "holdsItems is 'yes', not true/false/1/0"),
        ("items/materials.eid", "springDamage : 35;\n", "", "springsInto without springDamage"),
        ("items/clothing.eid", "keepsFooting : true;\n", "", "no item has the rule keepsFooting"),
        ("items/tools.eid", "    burnsOutInto", "    keepsFooting : true;\n    burnsOutInto", "keepsFooting only works from the Boots slot"),
        ("items/tools.eid", "toolUse : [cutting]", "toolUse : [slicing]", "toolUse 'slicing' is not one of"),
        ("items/tools.eid", "toolUse : [chopping, breaking];", "toolUse : [breaking];", "no tool does chopping"),
        ("tiles/plants.eid", "[cutting, PLANT_FIBER, 2]", "[cutting, PLANT_FIBER, 0]", "worked count '0' is not"),
        ("tiles/plants.eid", "[cutting, PLANT_FIBER, 2]", "[cuting, PLANT_FIBER, 2]", "worked by 'cuting'"),
        ("tiles/terrain.eid", "    tillable : true;\n", "", "must be tillable"),
        ("items/crafting_recipes.eid", "tools : [cutting]", "tools : [stitching]", "tool 'stitching' is not one of"),
        ("items/crafting_recipes.eid", "PLANT_FIBER, 3", "PLANT_FIBER, three", "not a positive whole number"),
        ("backgrounds/bgs.eid", 'name : "Hiker";', 'name : "Hiker"', "does not end with ';'"),
        ("backgrounds/bgs.eid", "[1, 1, 1, 4, 2];\n}", "[1, 1, 1, 4, 2];", "is not closed before this header"),
        ("backgrounds/bgs.eid", '"Amnesiac"', '"Forgetful"', "seventh background"),
        ("dialogue/dialogue_calm.eid", "size : 8;", "size : 5;", "needs at least 8 lines"),
        ("dialogue/dialogue_trust.eid", "size : 4;", "size : 0;", "must be 1..49"),
        ("loot_tables/house.eid", "[LANTERN,", "[LAMP_OIL,", "item 'LAMP_OIL' is not defined"),
        ("loot_tables/trade.eid", "REWARDS {", "REWARD {", "section REWARDS is missing"),
        ("structures/houses.eid", "width : 11;", "width : 12;", "cells for 12 x"),
        ("structures/structs.eid", "0000000", "000000\x7f", "no tile has id 127"),
        ("structures/houses.eid", "#######", "'######", "differs from the drawings"),
        ("structures/houses.eid", "#######", "'######", "field cell (16, 20) is not planted soil"),
    ]

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.clean = os.path.join(cls.tmp, "clean")
        shutil.copytree(os.path.join(RUNTIME, "dat", "eid"), os.path.join(cls.clean, "dat", "eid"))
        # The copy has no sound files; name the ones the content uses beyond the base set.
        cls.sounds = os.path.join(cls.tmp, "sounds.txt")
        with open(cls.sounds, "w") as f:
            f.write("movement/wood1.wav: x\nmovement/wood2.wav: x\n")
        cls.sprites = os.path.join(cls.tmp, "sprites.txt")
        with open(cls.sprites, "w") as f:
            for name in cls.all_sprites():
                f.write(name + ": x\n")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    @staticmethod
    def all_sprites():
        """Every sprite named by the committed tile and item files."""
        names = set()
        for folder in ("tiles", "items"):
            d = os.path.join(RUNTIME, "dat", "eid", folder)
            for fn in os.listdir(d):
                for line in open(os.path.join(d, fn), encoding="latin-1"):
                    if line.strip().startswith("sprite :"):
                        names.add(line.split('"')[1])
        return names

    def check(self, root):
        check_content.set_root(root)
        try:
            return check_content.Checker([self.sprites], [self.sounds], False, False).run()
        finally:
            check_content.set_root(RUNTIME)

    def test_committed_content_passes(self):
        self.assertEqual(self.check(self.clean), [])

    def test_seeded_faults_are_reported(self):
        for rel, old, new, msg in self.FAULTS:
            with self.subTest(rel=rel, new=new):
                root = os.path.join(self.tmp, "case")
                shutil.rmtree(root, ignore_errors=True)
                shutil.copytree(self.clean, root)
                path = os.path.join(root, "dat", "eid", rel)
                with open(path, "rb") as f:
                    text = f.read().decode("latin-1")
                self.assertIn(old, text)
                with open(path, "wb") as f:
                    f.write(text.replace(old, new, 1).encode("latin-1"))
                errors = self.check(root)
                self.assertTrue(any(msg in e for e in errors), f"{msg!r} not in {errors}")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Check the game content under runtime/dat/eid/ for errors the game would
only show at run time: files that do not read as intended, missing sections,
names (items, tiles, sounds, glyphs) that nothing defines, wrong fixed tile
ids and structure strings that do not decode.

    check_content.py [--root DIR] [--sprites FILE] [--sounds FILE] [--strict] [--no-catalogue]

--root names the folder that holds dat/eid and dat/sounds (default runtime/).

Glyph names are checked against the glyph catalogue (glyphs.eid) when it
exists and against each --sprites list (one "name: description" per line).
Sounds are checked against the files under runtime/dat/sounds/ and the
--sounds lists. With --strict the glyph catalogue and every sound file must
exist. --no-catalogue skips the glyph catalogue (while it is being drawn).
Prints one line per problem and exits 1 when there is any.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import eid  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RUNTIME = os.path.join(ROOT, "runtime")
EID_DIR = os.path.join(RUNTIME, "dat", "eid")
SOUND_DIR = os.path.join(RUNTIME, "dat", "sounds")

# Sounds the content may name besides those found on disk: the base set every
# checkout gets from the sound generator.
BASE_SOUNDS = [
    "movement/grass1.wav", "movement/grass2.wav", "movement/grass3.wav",
    "movement/grass1_quiet.wav", "movement/grass2_quiet.wav", "movement/grass3_quiet.wav",
    "movement/sand1.wav", "movement/sand2.wav", "movement/sand3.wav",
    "movement/rock_walk1.wav", "movement/rock_walk2.wav", "movement/rock_walk3.wav",
    "movement/water_wade.mp3", "select.wav", "chalk.mp3", "start_fire.mp3", "click.wav",
    "eat.wav", "drink.wav", "craft.wav",
]

# Names the program itself refers to.
PROGRAM_TILES = ["TILE_AIR", "TILE_GRASS", "TILE_TALLGRASS", "TILE_SAND", "TILE_MUD", "TILE_CATTAIL",
                 "TILE_TREE_BASE", "TILE_CACTUS_BASE", "TILE_CAVE_ENTRANCE", "TILE_STONE",
                 "TILE_STONE_FLOOR", "TILE_WOOD_PLANKS"]
PROGRAM_ITEMS = ["LILYPAD", "GLOWING_MUSHROOM", "FLAT_MUSHROOM", "STICK", "BASIC_FLOWER", "ROCK",
                 "TOMATO_SEEDS", "CAMPFIRE", "LIVING_MOSS", "CHEST", "CRYSTAL", "SCRAP", "GUTS", "LEATHER", "MEAT", "BULL_HORN",
                 "OLD_CLOTH", "BITS", "WATER_BOTTLE"]
# Attributes the program reads; any other attribute name is a typo.
ATTRIBUTES = ["cookable", "emmissive", "isWaterproof", "giveItemOnConsume", "makesSoundOnUse",
              "canBurnThings", "canMarkTiles", "canTillTiles", "canMine"]
# Fixed tile ids: id -> (required tile name or None, what it is).
FIXED_IDS = {
    1: ("TILE_GRASS", "grass"),
    7: (None, "skipped by the structure export: the editor's empty ground"),
    11: ("TILE_TREE_BASE", "tree base, drawn with a top"),
    12: ("TILE_CACTUS_BASE", "cactus base, drawn with a top"),
    18: ("TILE_CATTAIL", "cattail, drawn with a top"),
    23: (None, "indoor floor"),
    35: (None, "planted soil"),
}
DIALOGUE = [("FARMER_CALM", "dialogue/dialogue_calm.eid", 4),
            ("WANDERER_CALM", "dialogue/dialogue_calm.eid", 8),
            ("HAPPY_WANDERER", "dialogue/dialogue_happy.eid", 4),
            ("ANGRY_WANDERER", "dialogue/dialogue_happy.eid", 4),
            ("AFRAID_WANDERER", "dialogue/dialogue_fear.eid", 4),
            ("BRAVE_WANDERER", "dialogue/dialogue_fear.eid", 4),
            ("TRUST_WANDERER", "dialogue/dialogue_trust.eid", 4),
            ("UNTRUST_WANDERER", "dialogue/dialogue_trust.eid", 4)]
# (file, section, (x0, y0) where the game writes it)
STRUCTURES = [("structures/structs.eid", "MONKEY_BAR", (15, 15)),
              ("structures/structs.eid", "RADIO_SHACK", (15, 15)),
              ("structures/houses.eid", "HOUSE_STAIRS", (15, 15)),
              ("structures/houses.eid", "GARDEN_HOUSE", (15, 15)),
              ("structures/houses.eid", "HOUSE_ATTIC", (14, 15)),
              ("structures/caves.eid", "CAVE_SHRINE", (1, 1)),
              ("structures/caves.eid", "CAVE_CAMP", (1, 1)),
              ("structures/caves.eid", "CAVE_VAULT", (1, 1))]

TILE_KEYS = ["id", "direction", "liquid", "collectible", "replacement", "itemName", "hasItem", "walkable",
             "changesOverTime", "timedReplacement", "double_size", "sprite", "walkSound", "color",
             "collectibleName", "castsShadow", "hasRoof", "levelChange", "glow", "collectTool",
             "tillable", "worked"]
TILE_BOOLS = ["collectible", "hasItem", "walkable", "changesOverTime", "double_size"]
ITEM_KEYS = ["name", "description", "weight", "stackable", "holdsLiquid", "consumable", "amount", "consumeTxt",
             "useTxt", "equipType", "sprite", "durability", "attributes", "spriteColor", "equipModifier",
             "effects"]
# Keys only a wearable (slot 2..8) has, after the common ones: degrees of felt warmth.
WEARABLE_KEYS = ["warmth"]
# Optional keys after "effects": what the item does by the world's rules. Kind per key:
# "item" and "tile" name another definition, "bool" and "count" (a whole number of at
# least the given value) are values.
ITEM_RULE_KEYS = {"growsInto": "item", "spreads": "bool", "keepsFire": "bool", "burnsOutInto": "item",
                  "springsInto": "item", "springDamage": 0, "keepsFooting": "bool",
                  "putsOffTraders": "bool", "holdsItems": "bool", "buildsWall": "tile",
                  "buildsFloor": "tile", "buildCost": 1, "placesDoor": "bool", "toolUse": "uses", "butcherYield": 0,
                  "harvestSeeds": "item"}
# What a tool can do ("toolUse" values, the first of each group of "worked" on a tile).
TOOL_USES = ["cutting", "chopping", "breaking"]
# Uses that get something from a tile ("worked"); breaking takes walls down instead.
TILE_WORK_USES = ["cutting", "chopping"]
SLOTS = {1: "Weapon", 2: "Hat", 3: "Shirt", 4: "Pants", 5: "Boots", 6: "Gloves", 7: "Neck", 8: "Back"}


def set_root(runtime):
    """Check the content tree under another folder (used by the tests)."""
    global RUNTIME, EID_DIR, SOUND_DIR
    import structures
    RUNTIME = os.path.abspath(runtime)
    EID_DIR = os.path.join(RUNTIME, "dat", "eid")
    SOUND_DIR = os.path.join(RUNTIME, "dat", "sounds")
    structures.EID_DIR = EID_DIR


class Checker:
    def __init__(self, sprite_lists, sound_lists, strict, use_catalogue=True):
        self.use_catalogue = use_catalogue
        self.errors = []
        self.files = {}
        self.sprite_lists = sprite_lists
        self.sound_lists = sound_lists
        self.strict = strict
        self.tiles = {}       # name -> values
        self.tile_ids = {}    # id -> name (the last tile read with that id, as the game keeps it)
        self.items = {}       # id -> values
        self.glyph_sources = []
        self.sounds = None

    def err(self, where, msg):
        self.errors.append(f"{where}: {msg}")

    # ---- files and sections -------------------------------------------------

    def file(self, rel):
        """The parsed file, or None (reported) when it is missing."""
        if rel not in self.files:
            path = os.path.join(EID_DIR, rel)
            if not os.path.exists(path):
                self.err(rel, "file is missing")
                self.files[rel] = None
            else:
                self.files[rel] = eid.EidFile(path)
                self.check_syntax(rel, self.files[rel])
        return self.files[rel]

    def check_syntax(self, rel, f):
        """Catch text that the reader would silently read differently than written."""
        opened = None
        start = 0
        for n, line in enumerate(f.lines, 1):
            s = eid.strip_ws(line)
            if opened is None:
                if s.endswith("{"):
                    name = s[:-1]
                    if not re.fullmatch(r"[A-Za-z0-9_.]+", name):
                        self.err(f"{rel}:{n}", f"odd section header {line!r}")
                    opened, start = name, n
                elif s.endswith("{}"):
                    self.err(f"{rel}:{n}", "a header closed on its own line never opens a section")
                continue
            if s == "}":
                opened = None
                continue
            if re.fullmatch(r"[A-Za-z0-9_.]+\{", s):
                self.err(f"{rel}:{n}", f"section {opened} (line {start}) is not closed before this header")
            if s and not line.rstrip("\r").rstrip(" \t").endswith(";"):
                self.err(f"{rel}:{n}", "entry does not end with ';' (it would run into the next line)")
        if opened is not None:
            self.err(rel, f"section {opened} (line {start}) is never closed")
        for name in f.section_names():
            tokens = eid.tokenize(eid.section_text(f.lines, name))
            if len(tokens) % 2 == 0 or tokens[-1] != "":
                self.err(f"{rel} [{name}]", "keys and values do not pair up")
                continue
            keys = tokens[0:-1:2]
            for k in keys:
                if not re.fullmatch(r"[A-Za-z0-9_.]+", k):
                    self.err(f"{rel} [{name}]", f"odd key {k!r} (a value has probably shifted the pairing)")
            dup = {k for k in keys if keys.count(k) > 1}
            if dup:
                self.err(f"{rel} [{name}]", "duplicate keys " + ", ".join(sorted(dup)))

    def section(self, rel, name):
        f = self.file(rel)
        if f is None:
            return None
        v = f.section(name)
        if v is None:
            self.err(rel, f"section {name} is missing")
        return v

    def listed_sections(self, rel):
        """Names in the SECTIONS list of a file; reports unlisted sections too."""
        v = self.section(rel, "SECTIONS")
        if v is None:
            return []
        names = eid.split_list(v.get("sections", ""))
        if not names:
            self.err(rel, "SECTIONS lists nothing")
        f = self.file(rel)
        present = set(f.section_names())
        for n in names:
            if n not in present:
                self.err(rel, f"section {n} is listed but not defined")
        for n in present - set(names) - {"SECTIONS"}:
            self.err(rel, f"section {n} is defined but not listed, so it is never read")
        if len(set(names)) != len(names):
            self.err(rel, "SECTIONS lists a name twice")
        return names

    def list_files(self, rel, folder):
        v = self.section(rel, "LISTS")
        if not v:
            self.err(rel, "LISTS names no files")
            return []
        return [folder + "/" + (k[1:] if k.startswith("\r") else k) for k in v]

    # ---- value helpers ------------------------------------------------------

    def bool_key(self, where, v, key, required=True):
        if key not in v:
            if required:
                self.err(where, f"bool key {key} is missing")
            return False
        try:
            return eid.to_bool(v[key])
        except ValueError:
            self.err(where, f"{key} is {v[key]!r}, not true/false/1/0")
            return False

    def int_key(self, where, v, key):
        n = eid.get_int(v.get(key, ""))
        if n is None or v.get(key, "").strip() != str(n):
            self.err(where, f"{key} is {v.get(key)!r}, not a whole number")
        return n

    def float_key(self, where, v, key):
        x = eid.get_float(v.get(key, ""))
        if x is None:
            self.err(where, f"{key} is {v.get(key)!r}, not a number")
        return x

    def colour(self, where, v, key):
        vals = eid.split_list(v.get(key, ""))
        nums = [eid.get_float(x) for x in vals]
        if len(vals) != 3 or None in nums or not all(0.0 <= x <= 1.0 for x in nums):
            self.err(where, f"{key} must be three numbers in 0..1, is {v.get(key)!r}")

    def key_order(self, where, v, expected):
        f_keys = list(v.keys())
        unknown = [k for k in f_keys if k not in expected]
        if unknown:
            self.err(where, "unknown keys " + ", ".join(unknown))
        known = [k for k in f_keys if k in expected]
        if known != sorted(known, key=expected.index):
            self.err(where, "keys are not in the documented order: " + ", ".join(known))

    def glyph(self, where, name):
        if not name:
            self.err(where, "has no sprite")
            return
        for label, names in self.glyph_sources:
            if name not in names:
                self.err(where, f"sprite {name} is not in {label}")

    def sound(self, where, path):
        if path not in self.sounds:
            self.err(where, f"sound {path!r} is not a known sound file")
        elif self.strict and not os.path.exists(os.path.join(SOUND_DIR, path)):
            self.err(where, f"sound file dat/sounds/{path} does not exist")

    def item_ref(self, where, item_id):
        if item_id not in self.items:
            self.err(where, f"item {item_id!r} is not defined")

    def tile_ref(self, where, name):
        if name not in self.tiles:
            self.err(where, f"tile {name!r} is not defined")

    # ---- sources of glyph and sound names ------------------------------------

    def load_name_sources(self):
        settings = eid.EidFile(os.path.join(EID_DIR, "game_settings.eid")).section("FONTS") \
            if os.path.exists(os.path.join(EID_DIR, "game_settings.eid")) else None
        data_file = (settings or {}).get("glyph_data_file", "")
        gpath = os.path.join(EID_DIR, "glyphs.eid")
        dpath = os.path.join(EID_DIR, data_file) if data_file else ""
        if not self.use_catalogue:
            pass
        elif os.path.exists(gpath) and dpath and os.path.exists(dpath):
            names = set()
            glyphs = eid.EidFile(gpath)
            for sec in eid.split_list((eid.EidFile(dpath).section("SECTIONS") or {}).get("sections", "")):
                names.update((glyphs.section(sec) or {}).keys())
            self.glyph_sources.append(("the glyph catalogue", names))
        elif self.strict:
            self.err("glyphs.eid", "the glyph catalogue is missing")
        for path in self.sprite_lists:
            with open(path, encoding="utf-8") as f:
                names = {line.split(":", 1)[0].strip() for line in f if line.strip()}
            self.glyph_sources.append((path, names))
        if not self.glyph_sources:
            self.err("sprites", "no glyph catalogue and no --sprites list to check sprites against")

        self.sounds = set(BASE_SOUNDS)
        for path in self.sound_lists:
            with open(path, encoding="utf-8") as f:
                self.sounds.update(line.split(":", 1)[0].strip() for line in f if line.strip())
        if os.path.isdir(SOUND_DIR):
            for d, _, files in os.walk(SOUND_DIR):
                for fn in files:
                    self.sounds.add(os.path.relpath(os.path.join(d, fn), SOUND_DIR).replace(os.sep, "/"))

    # ---- items --------------------------------------------------------------

    def load_items(self):
        for rel in self.list_files("items/item_lists.eid", "items"):
            f = self.file(rel)
            if f is None:
                continue
            for item_id in self.listed_sections(rel):
                v = f.section(item_id)
                if v is None:
                    continue
                if item_id in self.items:
                    self.err(rel, f"item {item_id} is defined twice")
                self.items[item_id] = v

    def check_items(self):
        for item_id, v in self.items.items():
            w = f"item {item_id}"
            self.key_order(w, v, ITEM_KEYS + WEARABLE_KEYS + list(ITEM_RULE_KEYS))
            for key in ITEM_KEYS:
                if key not in v:
                    self.err(w, f"key {key} is missing")
            for key in ("name", "description"):
                if not v.get(key):
                    self.err(w, f"{key} is empty")
            weight = self.float_key(w, v, "weight")
            if weight is not None and weight < 0:
                self.err(w, "weight is negative")
            stackable = self.bool_key(w, v, "stackable")
            holds = self.bool_key(w, v, "holdsLiquid")
            consumable = self.bool_key(w, v, "consumable")
            if self.int_key(w, v, "amount") != 1:
                self.err(w, "amount should be 1 (one record is one unit)")
            slot = self.int_key(w, v, "equipType")
            if slot is not None and not 0 <= slot <= 8:
                self.err(w, f"equipType {slot} is not a slot")
            mod = self.int_key(w, v, "equipModifier")
            if slot is not None and 2 <= slot <= 8:
                warmth = self.int_key(w, v, "warmth")
                if warmth is not None and not -20 <= warmth <= 40:
                    self.err(w, f"warmth {warmth} is outside -20..40")
            elif "warmth" in v:
                self.err(w, "warmth is read for wearables only")
            self.glyph(w, v.get("sprite", ""))
            self.colour(w, v, "spriteColor")
            dur = self.float_key(w, v, "durability")
            wears = dur is not None and dur != -1
            if dur is not None and dur != -1 and dur <= 0:
                self.err(w, "durability must be -1 (never wears) or above 0")
            effects = eid.split_list(v.get("effects", ""))
            eff = [eid.get_int(e) for e in effects]
            if len(eff) != 4 or None in eff:
                self.err(w, f"effects must be four whole numbers, is {v.get('effects')!r}")
                eff = [0, 0, 0, 0]
            if not 0 <= eff[0] <= 5:
                self.err(w, f"consume effect {eff[0]} can never succeed")
            if not 0 <= eff[2] <= 7:
                self.err(w, f"use effect {eff[2]} is not an effect")
            if stackable and (wears or holds):
                self.err(w, "a stackable item cannot keep its own durability or liquid")
            if consumable and eff[0] == 0 and eff[2] == 0 and "canBurnThings" not in self.attrs(item_id):
                self.err(w, "consumable, but neither consuming nor using it does anything")
            if holds and slot != 1:
                self.err(w, "holds liquid but cannot be held in the Weapon slot to be filled")
            if slot == 8 and (mod is None or mod <= 0):
                self.err(w, "a Back item should raise the carry limit")
            attrs = self.attrs(item_id)
            for name, (active, amount, extra) in attrs.items():
                if name not in ATTRIBUTES:
                    self.err(w, f"unknown attribute {name!r}")
                if name in ("cookable", "giveItemOnConsume"):
                    self.item_ref(f"{w} attribute {name}", extra)
                if name == "giveItemOnConsume" and (amount or 0) < 1:
                    self.err(w, "giveItemOnConsume gives no items (amount below 1)")
                if name == "makesSoundOnUse":
                    if not extra.startswith("dat/sounds/"):
                        self.err(w, "makesSoundOnUse must name a path under dat/sounds/")
                    else:
                        self.sound(w, extra[len("dat/sounds/"):])
                    if eff[2] == 0:
                        self.err(w, "makesSoundOnUse on an item whose use on oneself does nothing")
                if name == "emmissive" and (amount or 0) <= 0:
                    self.err(w, "emmissive with amount 0 gives no light")
                if name in ("canBurnThings", "canMarkTiles", "canTillTiles") and slot != 1:
                    self.err(w, f"{name} only works from the Weapon slot")
                if name in ("canMarkTiles",) and not wears:
                    self.err(w, "canMarkTiles needs durability (each mark uses one)")
            self.check_item_rules(w, v, slot, wears, attrs)
        self.check_item_coverage()

    def check_item_rules(self, w, v, slot, wears, attrs):
        for key, kind in ITEM_RULE_KEYS.items():
            if key not in v:
                continue
            if kind == "item":
                self.item_ref(f"{w} {key}", v[key])
            elif kind == "tile":
                self.tile_ref(f"{w} {key}", v[key])
            elif kind == "bool":
                self.bool_key(w, v, key)
            elif kind == "uses":
                for use in eid.split_list(v[key]):
                    if use not in TOOL_USES:
                        self.err(w, f"toolUse {use!r} is not one of {', '.join(TOOL_USES)}")
            else:
                n = self.int_key(w, v, key)
                if n is not None and n < kind:
                    self.err(w, f"{key} is {n}, below {kind}")
        if "springsInto" in v and "springDamage" not in v:
            self.err(w, "springsInto without springDamage: the trap hurts nobody")
        if "burnsOutInto" in v and not ("canBurnThings" in attrs and slot == 1 and wears):
            self.err(w, "burnsOutInto needs canBurnThings, the Weapon slot and durability")
        if "keepsFooting" in v and slot != 5:
            self.err(w, "keepsFooting only works from the Boots slot")
        if "putsOffTraders" in v and slot != 7:
            self.err(w, "putsOffTraders only works from the Neck slot")
        if "buildCost" in v and not ("buildsWall" in v or "buildsFloor" in v):
            self.err(w, "buildCost on an item that builds nothing")

    def attrs(self, item_id):
        """Attribute name -> (active, amount, extraInfo), first group winning."""
        v = self.items[item_id]
        vals = eid.split_list(v.get("attributes", ""))
        out = {}
        if len(vals) % 4:
            self.err(f"item {item_id}", "attributes must come in groups of 4")
            return out
        for i in range(0, len(vals), 4):
            name, active, amount, extra = vals[i:i + 4]
            try:
                eid.to_bool(active)
            except ValueError:
                self.err(f"item {item_id}", f"attribute {name}: active is {active!r}")
            if eid.get_int(amount) is None:
                self.err(f"item {item_id}", f"attribute {name}: amount is {amount!r}")
            if name in out:
                self.err(f"item {item_id}", f"attribute {name} is given twice")
            else:
                out[name] = (active, eid.get_int(amount), extra)
        return out

    def check_item_coverage(self):
        for item_id in PROGRAM_ITEMS:
            self.item_ref("the program", item_id)
        if len(self.items) < 50:
            self.err("items", f"only {len(self.items)} items")
        carried = {a: [i for i in self.items if a in self.attrs(i)] for a in ATTRIBUTES}
        for a, holders in carried.items():
            if not holders:
                self.err("items", f"no item carries the attribute {a}")
        slot_of = {i: eid.get_int(v.get("equipType", "")) for i, v in self.items.items()}
        for slot, name in SLOTS.items():
            if not any(s == slot for s in slot_of.values()):
                self.err("items", f"no item fits the {name} slot")
        for slot in (3, 5):
            if not any(slot_of[i] == slot for i in carried["isWaterproof"]):
                self.err("items", f"no waterproof item for the {SLOTS[slot]} slot")
        if not any(slot_of[i] == 1 for i in carried["emmissive"]):
            self.err("items", "no light that glows when held")
        weapons = [i for i, s in slot_of.items() if s == 1 and eid.get_float(self.items[i].get("durability", "")) not in (None, -1.0)]
        if not weapons:
            self.err("items", "no weapon wears out")
        for key in ITEM_RULE_KEYS:
            if key not in ("springDamage", "buildCost") and not any(key in v for v in self.items.values()):
                self.err("items", f"no item has the rule {key}")
        for use in TOOL_USES:
            if not any(use in eid.split_list(v.get("toolUse", "")) for v in self.items.values()):
                self.err("items", f"no tool does {use}")
        if not any(eid.split_list(v.get("effects", ""))[2:3] == ["7"] for v in self.items.values()):
            self.err("items", "no bandage (use effect 7)")
        meat = self.attrs("MEAT").get("cookable") if "MEAT" in self.items else None
        if not meat:
            self.err("item MEAT", "raw meat must be cookable")

    # ---- tiles --------------------------------------------------------------

    def load_tiles(self):
        for rel in self.list_files("tiles/tile_lists.eid", "tiles"):
            f = self.file(rel)
            if f is None:
                continue
            for name in self.listed_sections(rel):
                v = f.section(name)
                if v is None:
                    continue
                if name in self.tiles:
                    self.err(rel, f"tile {name} is defined twice")
                self.tiles[name] = v
                tid = eid.get_int(v.get("id", ""))
                if tid is None:
                    self.err(f"tile {name}", "id is not a number")
                    continue
                if tid in self.tile_ids:
                    self.err(f"tile {name}", f"id {tid} is also used by {self.tile_ids[tid]}")
                self.tile_ids[tid] = name

    def check_tiles(self):
        for name, v in self.tiles.items():
            w = f"tile {name}"
            self.key_order(w, v, TILE_KEYS)
            for key in ("id", "direction", "liquid"):
                self.int_key(w, v, key)
            flags = {k: self.bool_key(w, v, k) for k in TILE_BOOLS}
            for k in ("castsShadow", "hasRoof", "tillable"):
                self.bool_key(w, v, k, required=False)
            if "levelChange" in v and eid.get_int(v["levelChange"]) not in (-1, 1):
                self.err(w, "levelChange must be -1 or 1")
            if "glow" in v and not 0 < (eid.get_int(v["glow"]) or 0) <= 12:
                self.err(w, "glow must be 1..12")
            self.check_worked(w, v)
            if not 0 <= (eid.get_int(v.get("liquid", "")) or 0) <= 6:
                self.err(w, "liquid is not a liquid code")
            self.glyph(w, v.get("sprite", ""))
            self.colour(w, v, "color")
            if flags["walkable"]:
                self.sound(w, v.get("walkSound", ""))
            if flags["collectible"]:
                self.item_ref(f"{w} collectibleName", v.get("collectibleName", ""))
                self.tile_ref(f"{w} replacement", v.get("replacement", ""))
            elif v.get("replacement", "") not in ("", name):
                self.tile_ref(f"{w} replacement", v.get("replacement", ""))
            if flags["changesOverTime"]:
                self.tile_ref(f"{w} timedReplacement", v.get("timedReplacement", ""))
            if flags["hasItem"]:
                self.item_ref(f"{w} itemName", v.get("itemName", ""))
        for name in PROGRAM_TILES:
            self.tile_ref("the program", name)
        for tid, (want, what) in FIXED_IDS.items():
            have = self.tile_ids.get(tid)
            if have is None:
                self.err("tiles", f"no tile has id {tid} ({what})")
            elif want and have != want:
                self.err("tiles", f"id {tid} must be {want}, is {have}")
        by_id = {tid: self.tiles[n] for tid, n in self.tile_ids.items()}
        flag = lambda tid, key: tid in by_id and by_id[tid].get(key) in ("true", "1")  # noqa: E731
        for tid in (23, 25, 33, 35):
            if tid in by_id and not flag(tid, "walkable"):
                self.err("tiles", f"id {tid} must be walkable")
        if 35 in by_id and not flag(35, "changesOverTime"):
            self.err("tiles", "id 35 must change over time, or seeds never ripen on it")
        if 35 in by_id and by_id[35].get("tillable") in ("true", "1"):
            self.err("tiles", "id 35 is soil already and must not be tillable")
        for tid in (11, 12, 18):
            if tid in by_id and not flag(tid, "double_size"):
                self.err("tiles", f"id {tid} is drawn with a top and should be double_size")
        if "TILE_GRASS" in self.tiles and self.tiles["TILE_GRASS"].get("tillable") not in ("true", "1"):
            self.err("tile TILE_GRASS", "must be tillable: the hoe tills grass")
        for use in TILE_WORK_USES:
            if not any(use in eid.split_list(v.get("worked", ""))[0::3] for v in self.tiles.values()):
                self.err("tiles", f"no tile is worked by {use}")
        if len(self.tiles) < 28:
            self.err("tiles", f"only {len(self.tiles)} tiles")

    def check_worked(self, w, v):
        if "worked" not in v:
            return
        vals = eid.split_list(v["worked"])
        if len(vals) % 3 or not vals:
            self.err(w, "worked must come in groups of 3 (tool use, item, count)")
            return
        for i in range(0, len(vals), 3):
            use, item, count = vals[i:i + 3]
            if use not in TOOL_USES:
                self.err(w, f"worked by {use!r}, not one of {', '.join(TOOL_USES)}")
            self.item_ref(f"{w} worked", item)
            n = eid.get_int(count)
            if n is None or not 1 <= n <= 99 or count.strip() != str(n):
                self.err(w, f"worked count {count!r} is not a whole number in 1..99")
        self.tile_ref(f"{w} replacement", v.get("replacement", ""))

    # ---- recipes, backgrounds, dialogue, loot -------------------------------

    def check_recipes(self):
        rel = "items/crafting_recipes.eid"
        names = self.listed_sections(rel)
        if len(names) < 15:
            self.err(rel, f"only {len(names)} recipes")
        for r in names:
            v = self.section(rel, r) or {}
            self.item_ref(f"recipe {r}", r)
            vals = eid.split_list(v.get("recipe", ""))
            if not vals or len(vals) % 2:
                self.err(f"recipe {r}", "recipe must alternate component and count")
                continue
            comps = vals[0::2]
            for comp, count in zip(comps, vals[1::2]):
                self.item_ref(f"recipe {r}", comp)
                if not re.fullmatch(r"[0-9]+", count) or int(count) < 1:
                    self.err(f"recipe {r}", f"count {count!r} for {comp} is not a positive whole number")
                elif comp in self.items and int(count) > 1 and self.items[comp].get("stackable") != "true":
                    self.err(f"recipe {r}", f"needs {count} of {comp}, which does not stack, so it cannot be crafted")
            if len(set(comps)) != len(comps):
                self.err(f"recipe {r}", "names a component twice")
            for use in eid.split_list(v.get("tools", "")):
                if use not in TOOL_USES:
                    self.err(f"recipe {r}", f"tool {use!r} is not one of {', '.join(TOOL_USES)}")
                elif not any(use in eid.split_list(i.get("toolUse", "")) and
                             i.get("equipType", "").strip() == "1" for i in self.items.values()):
                    self.err(f"recipe {r}", f"no item does {use}")

    def check_backgrounds(self):
        rel = "backgrounds/bgs.eid"
        names = self.listed_sections(rel)
        if len(names) < 7:
            self.err(rel, f"only {len(names)} backgrounds; the seventh must be Amnesiac")
        for i, s in enumerate(names):
            v = self.section(rel, s) or {}
            w = f"background {s}"
            for key in ("name", "description"):
                if not v.get(key):
                    self.err(w, f"{key} is empty")
            items = eid.split_list(v.get("items", ""))
            amounts = eid.split_list(v.get("itemAmounts", ""))
            if len(items) != len(amounts):
                self.err(w, "items and itemAmounts differ in length")
            for it in items:
                self.item_ref(w, it)
            for a in amounts:
                if not re.fullmatch(r"[0-9]+", a) or int(a) < 1:
                    self.err(w, f"amount {a!r} is not a positive whole number")
            if i == 6 and v.get("name") != "Amnesiac":
                self.err(w, "the seventh background must be named Amnesiac (it starts with random items)")
            if i != 6 and not items:
                self.err(w, "starts with nothing")

    def check_dialogue(self):
        for name, rel, least in DIALOGUE:
            v = self.section(rel, name)
            if v is None:
                continue
            size = eid.get_int(v.get("size", ""))
            if size is None or not 1 <= size <= 49:
                self.err(f"{rel} [{name}]", f"size {v.get('size')!r} must be 1..49")
                continue
            if size < least:
                self.err(f"{rel} [{name}]", f"needs at least {least} lines, has {size}")
            for k in range(1, size + 1):
                if not v.get(str(k)):
                    self.err(f"{rel} [{name}]", f"line {k} is missing or empty")
            extra = [k for k in v if k not in ("size",) and not (k.isdigit() and 1 <= int(k) <= size)]
            if extra:
                self.err(f"{rel} [{name}]", "keys beyond size are never read: " + ", ".join(extra))

    def check_loot(self):
        for rel, sections in (("loot_tables/house.eid", ("COMMON", "RARE", "VERY_RARE")),
                              ("loot_tables/cave.eid", ("COMMON", "RARE", "VERY_RARE")),
                              ("loot_tables/trade.eid", ("WANTS", "REWARDS"))):
            for s in sections:
                v = self.section(rel, s)
                if v is None:
                    continue
                items = eid.split_list(v.get("items", ""))
                if not items:
                    self.err(f"{rel} [{s}]", "items is empty")
                for it in items:
                    self.item_ref(f"{rel} [{s}]", it)

    # ---- structures ---------------------------------------------------------

    def check_structures(self):
        grids = {}
        for rel, name, origin in STRUCTURES:
            v = self.section(rel, name)
            if v is None:
                continue
            w = f"{rel} [{name}]"
            width, height = self.int_key(w, v, "width"), self.int_key(w, v, "height")
            tiles = v.get("tiles", "")
            if width is None or height is None:
                continue
            if width < 1 or height < 1 or len(tiles) != width * height:
                self.err(w, f"{len(tiles)} cells for {width} x {height}")
                continue
            grid = []
            for r in range(height):
                row = []
                for k in range(width):
                    ch = tiles[r * width + k]
                    if ch in "+~":
                        row.append(ch)
                    elif ord(ch) not in self.tile_ids:
                        self.err(w, f"row {r} column {k}: no tile has id {ord(ch)}")
                        row.append(None)
                    else:
                        row.append(self.tile_ids[ord(ch)])
                grid.append(row)
            x0, y0 = origin
            if x0 + height > 30 or y0 + width > 30:
                self.err(w, "reaches over the chunk edge")
            grids[name] = (grid, origin)
        self.check_houses(grids)

    def cell_id(self, grids, name, x, y):
        """Tile id the structure writes at local (x, y), '+', '~' or None outside it."""
        grid, (x0, y0) = grids[name]
        r, k = x - x0, y - y0
        if 0 <= r < len(grid) and 0 <= k < len(grid[0]):
            c = grid[r][k]
            return c if c in ("+", "~", None) else eid.get_int(self.tiles[c]["id"])
        return None

    def walkable(self, tid):
        if tid == "+":
            return True
        return tid in self.tile_ids and self.tiles[self.tile_ids[tid]].get("walkable") in ("true", "1")

    def check_houses(self, grids):
        def ids(name):
            grid, _ = grids[name]
            return [self.cell_id(grids, name, _x, _y) for _x, _y in self.cells(grids, name)]
        if "HOUSE_STAIRS" in grids:
            have = ids("HOUSE_STAIRS")
            for tid, what in ((23, "indoor floor"), (25, "stairs up")):
                if tid not in have:
                    self.err("HOUSE_STAIRS", f"has no {what} (id {tid})")
        if "GARDEN_HOUSE" in grids:
            have = ids("GARDEN_HOUSE")
            if 23 not in have:
                self.err("GARDEN_HOUSE", "has no indoor floor (id 23)")
            for x in range(16, 19):
                for y in range(20, 23):
                    if self.cell_id(grids, "GARDEN_HOUSE", x, y) != 35:
                        self.err("GARDEN_HOUSE", f"the farmer's field cell ({x}, {y}) is not planted soil")
            if not self.walkable(self.cell_id(grids, "GARDEN_HOUSE", 17, 19)):
                self.err("GARDEN_HOUSE", "the farmer's cell (17, 19) is not walkable")
        if "HOUSE_ATTIC" in grids:
            have = ids("HOUSE_ATTIC")
            if 33 not in have:
                self.err("HOUSE_ATTIC", "has no stairs down (id 33)")
            if "+" in have:
                self.err("HOUSE_ATTIC", "a person in the attic would be added to the ground chunk")
        if "HOUSE_STAIRS" in grids and "HOUSE_ATTIC" in grids:
            ups = [(x, y) for x, y in self.cells(grids, "HOUSE_STAIRS")
                   if self.cell_id(grids, "HOUSE_STAIRS", x, y) == 25]
            for x, y in ups:
                arrive = self.cell_id(grids, "HOUSE_ATTIC", x, y)
                if not self.walkable(arrive) or arrive == 33:
                    self.err("HOUSE_ATTIC", f"the player arrives at ({x}, {y}), which is {arrive!r}, "
                                            "not a walkable cell beside the stairs down")
                downs = [(x + dx, y + dy) for dx, dy in ((0, 1), (0, -1), (1, 0), (-1, 0))
                         if self.cell_id(grids, "HOUSE_ATTIC", x + dx, y + dy) == 33]
                if not downs:
                    self.err("HOUSE_ATTIC", f"no stairs down next to the arrival cell ({x}, {y})")
                for dx, dy in downs:
                    below = self.cell_id(grids, "HOUSE_STAIRS", dx, dy)
                    if not self.walkable(below) or below == 25:
                        self.err("HOUSE_ATTIC", f"the stairs down at ({dx}, {dy}) lead onto {below!r} below")
        for name in ("HOUSE_STAIRS", "GARDEN_HOUSE", "RADIO_SHACK"):
            if name in grids and "+" not in ids(name):
                self.err(name, "has no person ('+')")

    def cells(self, grids, name):
        grid, (x0, y0) = grids[name]
        return [(x0 + r, y0 + k) for r in range(len(grid)) for k in range(len(grid[0]))]

    def check_structure_tool(self):
        import structures
        try:
            texts, _ = structures.build()
        except structures.DrawingError as e:
            self.err("tools/content/structures", str(e))
            return
        for out, text in texts.items():
            path = os.path.join(EID_DIR, "structures", out)
            old = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    old = f.read()
            if old != text.encode("latin-1"):
                self.err(f"structures/{out}", "differs from the drawings; run tools/content/structures.py")

    def run(self):
        self.load_name_sources()
        self.load_items()
        self.load_tiles()
        self.check_items()
        self.check_tiles()
        self.check_recipes()
        self.check_backgrounds()
        self.check_dialogue()
        self.check_loot()
        self.check_structures()
        self.check_structure_tool()
        return self.errors


def main(argv):
    sprites, sounds, strict, catalogue = [], [], False, True
    args = argv[1:]
    while args:
        a = args.pop(0)
        if a == "--sprites" and args:
            sprites.append(args.pop(0))
        elif a == "--sounds" and args:
            sounds.append(args.pop(0))
        elif a == "--root" and args:
            set_root(args.pop(0))
        elif a == "--strict":
            strict = True
        elif a == "--no-catalogue":
            catalogue = False
        else:
            print(__doc__, file=sys.stderr)
            return 2
    errors = Checker(sprites, sounds, strict, catalogue).run()
    for e in errors:
        print(e)
    print(f"{len(errors)} problem(s)" if errors else "content OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

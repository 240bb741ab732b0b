#pragma once
// The world: an unbounded plane of 30 x 30 chunks on three levels, of which only the
// 3 x 3 block around the player is held in memory. It owns the chunk tables, the
// current chunk and level, the overworld map, the terrain noise and its seeds, the
// weather, the time of day and the effect grid over the current chunk.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/chunk.h"
#include "map/map_clock.h"
#include "noise/noise.h"
#include "people/person_file.h"
#include "random.h"

struct ActionLog;
class Game;
class TileRegistry;
struct Entity;

using ChunkTable = std::map<ChunkCoord, std::shared_ptr<Chunk>>;
using ChunkGrid = std::array<std::array<int32_t, kChunkSize>, kChunkSize>;
using CellMask = std::array<std::array<bool, kChunkSize>, kChunkSize>;

// Codes drawn in the effect grid.
namespace Effect {
constexpr int32_t None = 0;
constexpr int32_t Smoke = 1;
constexpr int32_t Raindrop = 2;
constexpr int32_t AimLine = 15;
constexpr int32_t LightningBolt = 20; // 20..24 as the bolt fades
} // namespace Effect

// A creature listed in a chunk's creature file, ready to be made into an entity.
// Files this game writes also carry the creature's kind, place and state
// (`detailed`); a file without them gives a creature of kind 0 at a drawn position.
struct SavedCreature {
    int32_t uid = 0;
    float health = 0.0f;
    std::string displayName;
    int32_t behaviour = 0;
    int32_t damage = 0;
    std::string faction;
    LocalPos position{0, 0};
    bool hasPosition = false; // `position` was read; otherwise it is drawn
    bool detailed = false;    // the fields below were read
    int32_t kind = 0;
    bool hostile = false;
    int32_t sightRange = 10;
    int32_t coveredIn = 0;
    int32_t coverTicks = 0;
    bool chasingPlayer = false;
    bool isPerson = false;
    bool isLeader = false;
    int32_t swingTicks = 0;
    bool nextToPlayer = false;
    float trust = 0.0f;
    float fear = 0.0f;
    float happy = 0.0f;
    std::vector<std::string> items; // item ids it carries
    std::vector<std::string> idleSounds;
    PersonDetails person; // a person's line, trade, quest, memories, relations and tasks
};

// The chunk every new world starts in, with the shelter.
constexpr ChunkCoord kStartChunk{500, 500};

class World {
  public:
    // --- state -----------------------------------------------------------------------
    bool reseatEntities = false; // the next world step re-seats the current chunk
    ChunkCoord currentChunk{500, 500};
    ChunkGrid effectGrid{};       // effect codes over the current chunk, [x][y]
    ChunkTable groundChunks;      // level 0
    ChunkTable undergroundChunks; // level -1
    ChunkTable upstairsChunks;    // level 1
    // While a game is played (`holdLeftChunks`), ground chunks leaving the 3 x 3 block
    // are not written on their own: they wait here for the next save, which writes
    // them together with the player (save/save_commit.h). A chunk written alone could
    // hold an item the player dropped while the last "save.eid" still has it carried.
    // A held chunk leaves memory only once a save that holds it has been made,
    // however many saves fail before that.
    bool holdLeftChunks = false;
    ChunkTable leftChunks;
    // The kept underground and upstairs chunks (Chunk::kept) of the held coordinates,
    // held and let go with their ground chunk.
    ChunkTable leftUnderground;
    ChunkTable leftUpstairs;
    // The hand-over number of each held chunk (see HeldChunkList), and the last one given.
    std::map<ChunkCoord, uint64_t> leftStamps;
    uint64_t lastHandOver = 0;
    ChunkGrid overworldMap{}; // biome class per chunk, 15 chunks to each side
    std::set<ChunkCoord> visitedChunks; // chunks the player has stood in (saved)
    int32_t level = Level::Ground;
    std::vector<LocalPos> markedCells; // cells written by MarkCells
    int32_t weather = 0;
    int32_t weatherCountdown = 0;
    std::string saveName;
    std::vector<std::pair<int32_t, int32_t>> shadowOffsets; // 9 sun-shadow offsets
    int32_t timeOfDay = 0;
    int32_t landSeed = 0;
    int32_t temperatureSeed = 0;
    int32_t moistureSeed = 0;
    float temperatureMinimum = 0.5f;
    float moistureMinimum = 0.5f;
    NoiseGenerator landNoise;
    NoiseGenerator temperatureNoise;
    NoiseGenerator moistureNoise;
    // Tick timing, days, the storm, night, darkness and the vignette (world_step.cpp).
    MapClock clock;
    // The cells the world view shows, in the current chunk's frame (rows and columns
    // run past 0..29 into the neighbours); the game screen keeps it up to date. What
    // happens outside it is not written to the action log.
    struct ShownCells {
        int32_t rowStart = 0, rowEnd = kChunkSize; // rowEnd and colEnd are exclusive
        int32_t colStart = 0, colEnd = kChunkSize;
    } shownCells;

    // Content the world builds from (tile, item and faction registries). Not owned.
    Game* game = nullptr;
    // The random source behind every d(n) = draw() mod n of generation and building:
    // the game generator unless a test installs a fixed sequence.
    RandomDraw draw = StdRandom;
    // The random source behind the terrain details and structures of the chunk being
    // generated. CreateChunk points it at that chunk's own generator (seeded from the
    // world seeds and the coordinate) while it generates; tests may install a fixed
    // sequence to drive generateChunk and the builders directly.
    RandomDraw chunkDraw = StdRandom;
    // The random source behind looks the world works out each frame (a light's
    // flicker): the cosmetic generator, so frames drawn never move the game's draws.
    RandomDraw lookDraw = CosmeticRandom;

    // --- lookups (world.cpp) -----------------------------------------------------------
    // The chunk at the current coordinate on the current level, or null when absent.
    std::shared_ptr<Chunk> CurrentChunk();
    // The chunk table of a level: 1 upstairs, -1 underground, anything else ground.
    ChunkTable& LevelTable(int32_t onLevel);
    // The tile at a local position relative to a chunk, on the current level: one
    // chunk step per axis when the position lies outside 0..29, then each axis
    // clamped to 0..29. Null when that chunk is not in memory.
    Tile* GetTile(LocalPos local, ChunkCoord chunk);
    // The same in the current chunk.
    Tile* GetTile(LocalPos local);
    // The same on an explicit level.
    Tile* GetTileOnLevel(LocalPos local, ChunkCoord chunk, int32_t onLevel);

    // --- chunks in memory (world.cpp) ----------------------------------------------------
    // Loads the ground chunk from its file or generates it. True when it came from its
    // file or was already present, false when it was generated.
    bool EnsureChunk(ChunkCoord coordinate);
    // The underground and upstairs chunks of the coordinate: each one held since it
    // left memory (see leftUnderground), else read from its file, else made anew: the
    // cave from the seed below its ground chunk (which is in memory), the upstairs as
    // air (an attic is furnished when first climbed into).
    void AddLevelChunks(ChunkCoord coordinate);
    // Marks the chunks of the 3 x 3 block around the player on the current level as
    // kept (Chunk::kept) when the player is off the ground: what is done there (all
    // the player can reach) is written with the saves.
    void KeepCurrentLevel();
    // The held table of a level other than the ground (leftUnderground, leftUpstairs).
    ChunkTable& LeftLevelTable(int32_t onLevel);
    // The underground and upstairs chunks of a coordinate that a save writes with its
    // ground chunk, with their level: those in memory (`held` false; kept, or in the
    // player's 3 x 3 block on the level the player is on) or those held with a held
    // ground chunk.
    std::vector<std::pair<int32_t, std::shared_ptr<Chunk>>> KeptLevelChunks(ChunkCoord coordinate,
                                                                            bool held) const;
    // Ensures the 3 x 3 block around the current chunk, unloads every other ground
    // chunk as one batch and rebuilds the overworld map around `center`.
    void RefreshAround(ChunkCoord center);
    // Writes the present ground chunks of the list, and their kept other levels, on
    // worker threads (one each), waits for all of them, then drops those coordinates
    // from all three tables. While
    // chunks are held for saves (`holdLeftChunks`) it holds them instead.
    void UnloadChunks(const std::vector<ChunkCoord>& coordinates);
    // Leaving a game: writes every ground chunk (and kept chunk of the other levels) in
    // order, empties the ground table,
    // clears the weather and the save name. The other levels stay as they are. While
    // chunks are held for saves nothing is written: the game was saved just before,
    // or the player died and the last save is the state to go back to.
    void UnloadAll();
    // Moves the ground chunks of the list to `leftChunks` and their kept other levels
    // to `leftUnderground` and `leftUpstairs`; drops the rest of their other levels.
    void HoldChunks(const std::vector<ChunkCoord>& coordinates);
    // The held chunks as they are now, for a save to take.
    HeldChunkList HeldList() const;
    // A save holding these chunks has been made: those still held as that save saw
    // them leave memory. A chunk walked back into since, or left again, stays.
    void ReleaseLeftChunks(const HeldChunkList& saved);
    // Writes every ground chunk in table order, then the kept chunks of the other
    // levels, on the calling thread (saving a game);
    // the chunks stay in memory as they are.
    void SaveAllChunks();
    // Adds the positions to the marked cells and writes the code at each of them.
    void MarkCells(const std::vector<LocalPos>& cells, int32_t code);
    // Clears every tile's creature link in the current chunk on the current level and
    // seats that chunk's creatures again.
    void ReseatEntities();
    // The player's position has left 0..29: re-seats the chunk being left, moves the
    // current chunk one step that way (x before y), refreshes the 3 x 3 block and
    // brings the position back into 0..29 on the far side.
    void StepIntoNextChunk(LocalPos& playerPos);
    // Path of the chunk's file in the current save.
    std::string ChunkPath(ChunkCoord coordinate) const;

    // --- terrain (terrain.cpp) -----------------------------------------------------------
    // Stores the three seeds (-1 draws a random one), configures the noise fields and
    // seeds the game generator from them.
    void SetSeeds(int32_t land, int32_t temperature, int32_t moisture);
    // Zeroes the overworld map and the effect grid, sets the seeds and refreshes the
    // block around the current chunk. Chunks already in memory stay.
    void Start(int32_t land, int32_t temperature, int32_t moisture);
    // Biome class (0 desert, 3 swamp, 4 grassland, 5 dry grassland) of a cell.
    int32_t BiomeAt(LocalPos local, ChunkCoord chunk) const;
    // Biome class at a global cell.
    int32_t BiomeAtCell(int64_t gx, int64_t gy) const;
    // The noise fields at a global cell: L in about -1..1, T and M in about 0..1.
    float LandAt(int64_t gx, int64_t gy) const;
    float TemperatureAt(int64_t gx, int64_t gy) const;
    float MoistureAt(int64_t gx, int64_t gy) const;
    // Biome class for a temperature and moisture pair.
    int32_t BiomeClass(float temperature, float moisture) const;
    // Fills the 900 cells of a chunk whose coordinate is set.
    void generateChunk(Chunk& chunk);
    // A new ground chunk: generated, stored, furnished with a structure one time in
    // four, then populated with creatures.
    std::shared_ptr<Chunk> CreateChunk(ChunkCoord coordinate);

    // --- the caves (underground.cpp) ------------------------------------------------------
    // The seed of the caves: the three world seeds in one.
    uint64_t CaveSeed() const;
    // Fills the underground chunk below a ground chunk of the same coordinate (stored
    // in the underground table): rock and cave from the seed, a landing with a way back
    // up under each ground tile that leads down, what the caves hold, its creatures.
    void GenerateUnderground(Chunk& below, const Chunk& ground);

    // --- structures (structures.cpp) ------------------------------------------------------
    // Chooses and builds one structure in a freshly generated ground chunk.
    void PlaceStructure(ChunkCoord chunk);
    // Writes a structure grid on the current level with its first cell at `first`.
    void PlaceStructureTiles(ChunkCoord chunk, const std::string& tiles, int32_t width,
                             int32_t height, LocalPos first);
    // The same on an explicit level.
    void PlaceStructureTilesOnLevel(ChunkCoord chunk, const std::string& tiles, int32_t width,
                                    int32_t height, LocalPos first, int32_t onLevel);
    // The new-game shelter in the current chunk; returns the player's start position.
    // Its way out is cleared to stay open (LeadsToEdge, map/structures.h).
    LocalPos BuildShelter();
    // A start chunk read back whose shelter still stands but whose way out has grown
    // over (a save from before the way out was kept open) gets it cleared again,
    // sparing stone walls.
    void MendShelterWayOut(Chunk& chunk);
    // A ruined stone house: a random square of stone floor with holes, up to four loot
    // items, and a stone outline with gaps and at most one door.
    void BuildRuinedHouse(ChunkCoord chunk);
    // Two people at a burning campfire.
    void BuildCamp(ChunkCoord chunk);
    // A grid structure from a structure file, first cell (15, 15), on the ground.
    void PlaceGridStructure(ChunkCoord chunk, const char* file, const char* name);

    // --- chunk files (chunk_file.cpp) ------------------------------------------------------
    // Rebuilds a chunk of a level (the ground unless told) from its file and its
    // creature file and stores it in that level's table (kept, off the ground).
    // False, with nothing stored, when the file cannot be opened or misses cells: it
    // has been moved aside (SetAsideDamagedChunk) for the caller to generate the chunk.
    bool ReadChunk(ChunkCoord coordinate, const std::string& path, int32_t onLevel = Level::Ground);
    // Renames a damaged chunk file to the same name with ".damaged" (a number added
    // when that is taken), logs why and tells the player in the action log, naming the
    // level ("The saved ground of chunk 500, 500 ...", "The saved cave below ...").
    void SetAsideDamagedChunk(ChunkCoord coordinate, const std::string& path,
                              const std::string& damage, int32_t onLevel = Level::Ground);

    // --- creatures: these hooks are filled in by the creature system -----------------------
    // Populates a freshly generated or read ground chunk, then settles its creatures
    // (SettleCreatures).
    void SpawnCreatures(Chunk& chunk);
    // A new creature of a kind (entities/creature_kinds.h) at a local position, not yet
    // in any chunk: everything the kind's record says, the faction it names when that
    // exists (else none), its carried items and sounds. Draws its uid from `uidDraw`
    // (the game's generator when none is given). Null for a kind with no record.
    Entity* MakeCreature(int32_t kind, LocalPos at, const RandomDraw* uidDraw = nullptr);
    // Populates a freshly made underground chunk from the caves' spawn rolls, drawn
    // from the chunk's own generator (`chunkDraw`) like the rest of the cave; no
    // creature starts on a cell `keepClear` marks (the landings).
    void SpawnCreaturesBelow(Chunk& chunk, const CellMask* keepClear = nullptr);
    // A new person (not yet in any chunk); null while there are no creatures.
    Entity* CreatePerson(LocalPos position, int32_t behaviour, const std::string& factionName,
                         bool reuse);
    // The two people of a camp get to know each other's kind.
    void IntroduceCampers(Entity& first, Entity& second);
    // The garden-house farmer's two tasks over the tomato field.
    void GiveFarmerTasks(Entity& farmer, const std::vector<LocalPos>& field);
    // A creature read from a chunk's creature file joins the chunk.
    void AddSavedCreature(Chunk& chunk, const SavedCreature& creature);

    // --- where a creature may stand (entities/occupancy.cpp) -------------------------------
    // One living creature to a cell, none on the player, every creature inside 0..29 of
    // the chunk that holds it.
    // The chunk of the current level and the position in it of a cell given relative to
    // `from` (at most one chunk step out on each axis, diagonals too). False when that
    // chunk is not in memory.
    bool ResolveCell(Chunk& from, LocalPos cell, Chunk*& owner, LocalPos& local);
    // True when the player stands on that cell of the chunk (the current chunk of the
    // current level).
    bool PlayerStandsAt(const Chunk& chunk, LocalPos local);
    // A living creature of the chunk on the cell other than `except`, or null.
    static Entity* LivingCreatureAt(const Chunk& chunk, LocalPos local, const Entity* except);
    // True when the cell (relative to `from`, over an edge too) is not in memory, is the
    // player's or holds a living creature other than `self`.
    bool CellTaken(Chunk& from, LocalPos cell, const Entity& self);
    // Brings a creature of the chunk inside 0..29 and, when alive, off the player and off
    // every other living creature: to the nearest free cell, walkable ground first. False
    // when the chunk has no free cell left (it then stays where it was brought inside).
    // `alsoTaken` names one more cell to keep clear (where the player is about to stand).
    bool SettleCreature(Chunk& chunk, Entity& creature, const LocalPos* alsoTaken = nullptr);
    // SettleCreature for each creature of the chunk, in list order (a chunk read back).
    void SettleCreatures(Chunk& chunk);

    // --- clock, weather and light: defined by those systems in their own files -------------
    // Once per frame while playing: `frameMs` of frame time passed, which runs as many
    // fixed steps (RunStep) as it covers (MapClock::StepsForFrame); then StepHeld.
    void Step(double frameMs);
    // One fixed step of game time: creatures pushed are seated, the effect grid and
    // the cells' colour fades move, the player's step timers count down, and every
    // tenth step ends with a tick.
    void RunStep();
    // Runs `ticks` whole ticks of steps at once, as fast as they compute (the view is
    // left to the caller's StepHeld): the turn of a paused world, and rest.
    void RunTicks(int32_t ticks);
    // A frame while the world is held (paused): no time passes, but creatures the
    // player pushed are seated and the light follows the player; lights the current
    // chunk at night and off the ground.
    void StepHeld();
    // Ms of frame time until Step next changes what the view shows: the next tick, or
    // the next step while rain falls, smoke, lightning or drops are in the effect
    // grid, a cell's colour fades or the player waits out a heavy load, or the next
    // flicker while a flickering light is lit. The frame cycle rests until then when
    // nothing else moves.
    double MsToNextChange() const;
    // How often flickering things (lights, fire, smoke's shimmer) change while shown.
    static constexpr double kFlickerMs = 100.0;
    // The last light pass lit a flickering light (drawn anew each frame it runs).
    bool lightFlickers = false;
    // One tick: clock, weather, the player's body, lightning, the day cycle and the
    // chunk updates around the player, in that order.
    void Tick();
    // A new or loaded game: clear weather, a fresh weather countdown, the start time
    // of day, no days counted, no storm, and the tick timing.
    void StartClock();
    // A loaded game goes on from its saved time of day, day count and storm: night,
    // darkness and the storm's vignette are as they were, and a night already begun
    // keeps its crickets without starting its music a second time.
    void ResumeClock(int32_t savedTimeOfDay, int32_t daysPassed, bool storm);
    // The per-tick update of one chunk of the current level: moss, sun shadows, light
    // reset, growth, fire and cooking, drying. Nothing when the chunk is not in memory.
    void UpdateChunkTiles(ChunkCoord coordinate, Player& player);
    // The creatures' turn in a chunk of the current level (entities/behaviour.cpp):
    // hostile creatures of the player's chunk swing at the player beside them
    // (SwingAtPlayer), then each living creature acts with a chance (always while
    // chasing or fighting) and is handed on when it walked over the edge; finally the
    // creatures are seated on their tiles again.
    void TickChunkEntities(Chunk& chunk);
    // A creature hit by lightning loses `damage` health, with no message or blood.
    void StrikeEntity(Entity& entity, float damage);
    // A blow on a creature (entities/combat.cpp): health, the hit sound, the log line,
    // blood under it and, one time in two, on one orthogonal neighbour inside the
    // chunk. The player's blow (no attacker) names the player's act ("You hit Zombie
    // for 4.", with `playerVerb` for "hit", and "You kill Zombie."); a creature's blow
    // names both sides ("Zombie hits Cat for 8 damage.", "Zombie kills Cat.") and is
    // logged only when the player can see where it lands.
    void StrikeEntity(Entity& entity, int32_t damage, ActionLog& log, Chunk& chunk,
                      const Entity* attacker = nullptr, const char* playerVerb = "hit");
    // True when the cell (a local position of `chunk`) is on the player's level and
    // inside the cells the world view shows.
    bool PlayerSees(const Chunk& chunk, LocalPos cell);
    // Stores the weather and starts or stops the rain track.
    void SetWeather(int32_t newWeather);
    // The rain's track follows the level: rain is heard on the ground and upstairs, not
    // in the caves below. Nothing while the weather is clear.
    void RainFollowsLevel();
    // One 50 ms step of the effect grid (smoke, rain, lightning).
    void StepEffects();
    // The light pass over a chunk of the current level and its neighbours, whose
    // lights reach over the edges both ways.
    void ComputeLight(Chunk& chunk);
    // The cell a light reaches, given relative to `chunk` (one chunk over at most),
    // on the current level; null when that chunk is not in memory.
    Tile* LightCell(Chunk& chunk, int32_t x, int32_t y);
    // A flood of light from a cell; nothing for a radius of 0 or less.
    void AddPointLight(Chunk& chunk, LocalPos source, int32_t radius, bool flicker);
    // The flashlight beam from the player's cell in the facing direction.
    void AddFlashlight(Chunk& chunk, LocalPos player, int32_t facing, int32_t reach);
    // The frame's lighting of the current chunk: the timed light pass, then the light
    // held in the player's hand, then the flashlight.
    void LightCurrentChunk(const Player& player, const Item* held);
    // Adds the sun shadow of a caster at the time of day to the chunk's shadowed set.
    void CastSunShadow(Chunk& chunk, LocalPos caster);
    // Moves a creature whose position left 0..29 into the neighbouring chunk (the corner's
    // neighbour for a diagonal step over a corner) and returns true. When that chunk is
    // not ticked or not in memory, or the cell it would land on is taken (CellTaken), it
    // goes back to `back` instead, settled there (SettleCreature), and false is returned;
    // false too, with nothing changed, for a creature inside 0..29.
    bool TransferEntity(Entity& entity, Chunk& chunk, LocalPos back);

  private:
    // d(n): the next draw modulo n.
    int D(int n) { return draw() % n; }
    // The same from the source of the chunk being generated.
    int ChunkD(int n) { return chunkDraw() % n; }
    // Clock helpers (weather.cpp, world_step.cpp, tile_update.cpp).
    // The weather countdown ran out: a different weather, a new countdown, a log line.
    void ChangeWeather();
    // Thunder weather: now and then a bolt strikes a cell of the current chunk.
    void MaybeStrikeLightning();
    // Dawn, day and night on the ground level: music, darkness, the storm.
    void RunDayCycle();
    // Creatures, then tiles, of one chunk when its coordinate lies in 0..999.
    void TickChunk(ChunkCoord coordinate, Player& player);
    // Fades a tile's colour back to its base colour over kTileFadeSteps steps.
    void FadeToBaseColor(Tile& tile);
    // Tile registry of the game (an empty one when no game is attached).
    TileRegistry& Tiles();
    // The cell a structure builder writes, on a level, relative to its chunk. A cell
    // in a neighbour that is not in memory is reached by generating that neighbour
    // (remembered in `generated` for unloading when the builder is done); a neighbour
    // that already has a file is left alone and gives null.
    Tile* BuilderCell(ChunkCoord chunk, LocalPos cell, int32_t onLevel,
                      std::vector<ChunkCoord>& generated);
    // A loot item from "house.eid" on the cell (nothing when the table gives none).
    void PutHouseLoot(Tile& cell);
    // Chunks dropped by an unload, kept for reuse: a new chunk is costly to build (900
    // tiles with their texts), and every step over an edge drops nine and makes nine.
    std::vector<std::shared_ptr<Chunk>> spareChunks;
    // A chunk for the coordinate, reused when one is spare. Its cells are leftovers
    // that the caller overwrites, every one of them, before anyone else sees it.
    std::shared_ptr<Chunk> NewChunk(ChunkCoord coordinate);
    // Keeps a dropped chunk for reuse when nothing else holds it; its creatures are freed.
    void RetireChunk(std::shared_ptr<Chunk> chunk);
    // Takes the chunk at the coordinate out of the table (null when there is none).
    static std::shared_ptr<Chunk> TakeChunk(ChunkTable& table, ChunkCoord coordinate);
    // Stores the chunk at the coordinate, retiring the one it replaces.
    void StoreChunk(ChunkTable& table, ChunkCoord coordinate, std::shared_ptr<Chunk> chunk);
    // Reads the chunk's creature file, when there is one, into the chunk. True when
    // the file was there: its creatures replace a new population.
    bool ReadCreatureFile(Chunk& chunk, int32_t onLevel);
};

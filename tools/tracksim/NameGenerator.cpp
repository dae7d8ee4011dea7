/*
 * Builds random names for litters, dogs, sires, dams, kennels and trainers by joining entries
 * drawn from fixed word tables with single blanks, and picks dog colours by weight. Every draw
 * goes through the Rng passed in, so the names produced depend only on that generator's state and
 * the order of calls. Length limits are met by drawing again rather than by cutting text. Dog
 * names try with the litter prefix first and then without it. Sire, dam and kennel names loop
 * until a candidate fits.
 */
#include "NameGenerator.h"

#include <array>
#include <span>

namespace korvane::tracksim {

namespace {

// Breeders' prefixes; a few carry an apostrophe, as many real names do.
constexpr std::array kPrefixes = {
    "Aces",     "Alpine", "Ardent", "Bama",    "Bb",      "Bigfoot", "Bo's",   "Brass",   "Cajun",
    "Cal",      "Cee",    "Cg",     "Chisel",  "Cj",      "Coastal", "Copper", "Crimson", "Dakota",
    "Dd",       "Desert", "Dixie",  "Dj's",    "Double",  "Eagle",   "Echo",   "El",      "Fab",
    "Flint",    "Gator",  "Gb",     "Gold",    "Grand",   "Hb",      "High",   "Iron",    "Jb",
    "Jc",       "Jr's",   "Js",     "Kb",      "Kc",      "Kelso",   "Kk",     "Lb",      "Lone",
    "Ma's",     "Mb",     "Mesa",   "Midway",  "Mm",      "Mo",      "Mystic", "Nk",      "Oak",
    "Okie",     "Ozark",  "Pa's",   "Pine",    "Pj",      "Prairie", "Rb",     "Ridge",   "Rio",
    "Rj",       "Rs",     "Ruby",   "Sandy",   "Sb",      "Sh",      "Sky",    "Slick",   "Sonic",
    "Sw",       "Tb",     "Texas",  "Tk",      "Tx",      "Vegas",   "Wb",     "West",    "Ww",
    "Xs",       "Yukon",  "Zz",     "Kiowa",   "Craigie", "Gable",   "Iruska", "Oshkosh", "Wheeler",
    "Atascosa", "Dodgem", "Ima",    "Rooster", "Hallo",   "Jax",
};

// Body words of dog names. Some entries hold two words or an apostrophe, so a body built from two
// picks can run to four words.
constexpr std::array kWords = {
    "Angel",    "Apache",    "Arrow",     "Atomic",    "Avenger",   "Bandit",   "Banjo",
    "Baron",    "Bazooka",   "Belle",     "Big Daddy", "Biscuit",   "Blaze",    "Blitz",
    "Blossom",  "Blue Moon", "Bolt",      "Bonnie",    "Boomer",    "Bounty",   "Brandy",
    "Breeze",   "Buckaroo",  "Buster",    "Butterfly", "Cadillac",  "Candy",    "Captain",
    "Casino",   "Champ",     "Charger",   "Charm",     "Cherokee",  "Chief",    "Cinder",
    "Classic",  "Clover",    "Cobra",     "Comet",     "Cool Hand", "Cowboy",   "Cruiser",
    "Crystal",  "Cupid",     "Cyclone",   "Daisy",     "Dancer",    "Dandy",    "Dash",
    "Dazzler",  "Delight",   "Diamond",   "Diva",      "Dream",     "Duchess",  "Duke",
    "Dynamo",   "Ember",     "Empress",   "Express",   "Fancy",     "Fever",    "Flash",
    "Flyer",    "Fortune",   "Freckles",  "Frenzy",    "Galaxy",    "Gambler",  "Gem",
    "Ghost",    "Ginger",    "Glory",     "Goldie",    "Gunner",    "Gypsy",    "Halo",
    "Harmony",  "Havoc",     "Hero",      "Honey",     "Hoot",      "Hotshot",  "Hurricane",
    "Icon",     "Idol",      "Jackpot",   "Jade",      "Jazz",      "Jester",   "Jewel",
    "Jinx",     "Joker",     "Jubilee",   "Karma",     "Kid",       "King",     "Lace",
    "Legend",   "Liberty",   "Lightning", "Lily",      "Lobo",      "Lullaby",  "Mac",
    "Madness",  "Maestro",   "Magnum",    "Majesty",   "Mambo",     "Maverick", "Melody",
    "Midnight", "Mischief",  "Missile",   "Misty",     "Mojo",      "Monarch",  "Moonshine",
    "Mustang",  "Nugget",    "Outlaw",    "Pandora",   "Panther",   "Patriot",  "Pearl",
    "Pepper",   "Phantom",   "Pistol",    "Prince",    "Princess",  "Prowler",  "Queen",
    "Quest",    "Rascal",    "Raven",     "Rebel",     "Renegade",  "Rocket",   "Rogue",
    "Romeo",    "Rosie",     "Ruckus",    "Rumble",    "Saber",     "Sable",    "Sadie",
    "Sassy",    "Scout",     "Shadow",    "Shamrock",  "Sheriff",   "Shooter",  "Siren",
    "Skipper",  "Smoke",     "Snap",      "Sparky",    "Spirit",    "Spitfire", "Stardust",
    "Storm",    "Striker",   "Sugar",     "Sultan",    "Sunrise",   "Swagger",  "Tango",
    "Thunder",  "Tiger",     "Titan",     "Topaz",     "Tornado",   "Trixie",   "Tycoon",
    "Twister",  "Vandal",    "Velvet",    "Venom",     "Viper",     "Voodoo",   "Warrior",
    "Whiplash", "Whisper",   "Wildcat",   "Willow",    "Wizard",    "Wrangler", "Zeus",
    "Zippy",    "Zorro",     "O'Malley",  "O'Hara",    "Rollin'",   "Smokin'",  "Cruisin'",
    "Flyin'",   "D'Artagnan"};

// Words that only ever stand before one kWords entry, in a dog's body or a dam's name.
constexpr std::array kQualifiers = {
    "Sweet", "Mighty", "Little", "Big",   "Miss",   "Mister", "Sir",   "Lady",   "Super",
    "Wild",  "Hot",    "Cool",   "Fast",  "Smooth", "Lucky",  "Royal", "Silver", "Golden",
    "Red",   "Blue",   "Black",  "Magic", "Midway", "Sunny",  "Top",   "Quick",  "Mean",
    "Lil'",  "Ain't",  "Don't",  "Gone",  "Bold",   "Dark",   "Ol'"};

// Shared by kennel names (surname plus a kennel word, or an initial plus a surname) and by trainer
// names.
constexpr std::array kSurnames = {
    "Adams",   "Baker",   "Barnes", "Bell",     "Brooks",   "Burke",   "Carter", "Coleman",
    "Collins", "Cooper",  "Cox",    "Davis",    "Dunn",     "Ellis",   "Evans",  "Fisher",
    "Foster",  "Graham",  "Grant",  "Hayes",    "Henson",   "Hughes",  "Hunt",   "Jenkins",
    "Keller",  "Lambert", "Lawson", "Lowe",     "Marsh",    "Mason",   "Miller", "Moore",
    "Nash",    "Norris",  "O'Neal", "O'Connor", "Owens",    "Parker",  "Perry",  "Porter",
    "Quinn",   "Reed",    "Reyes",  "Rhodes",   "Riley",    "Russell", "Sawyer", "Shaw",
    "Simmons", "Snyder",  "Stone",  "Sutton",   "Tate",     "Tucker",  "Vance",  "Wade",
    "Walsh",   "Warren",  "Webb",   "Wells",    "Whitaker", "Wolfe",   "Wyatt",  "Young"};

// No kennel name ends in "s": the charts print it with "'s" added.
constexpr std::array kKennelWords = {"Kennel",        "Racing",     "Greyhound Co",
                                     "Racing Kennel", "Farm",       "Stable",
                                     "Racing Inc",    "Kennel Inc", "Racing Team"};

// The leading part of a kennel name that is not built on a surname; always followed by a
// kKennelWords entry.
constexpr std::array kKennelFirst = {
    "Bahama",      "Sunshine",    "Lucky Dog",   "Rockin H",   "Blue Ribbon", "Golden Gate",
    "Lone Star",   "Dixie",       "Coastal",     "Magnolia",   "Evergreen",   "Riverside",
    "Hilltop",     "Silver Spur", "Red Oak",     "Tri State",  "Midwest",     "Heartland",
    "Double D",    "Triple R",    "Cedar Creek", "Prairie",    "Twin Oaks",   "Bluegrass",
    "High Plains", "Cypress",     "Pinewood",    "Kensington", "Wildwood",    "Shady Lane",
    "Sandhill",    "Ozark",       "Gold Coast",  "Big Sky"};

// Each initial ends in a period, so joined with a surname it reads like "K. Walsh".
constexpr std::array kInitials = {"A.", "B.", "C.", "D.", "E.", "F.", "G.", "H.", "J.",
                                  "K.", "L.", "M.", "N.", "P.", "R.", "S.", "T.", "W."};

// A colour name with its relative weight. The weights are not percentages: they are shares of
// their sum, which is 104 for the table below.
struct Color {
  const char* name;
  int weight;
};

// Colours as the pages print them, with how common each is.
constexpr std::array kColors = {
    Color{"Brindle", 30},     Color{"Black", 22},        Color{"Red Brindle", 6},
    Color{"Dark Brindle", 8}, Color{"Fawn", 9},          Color{"Red Fawn", 4},
    Color{"White Black", 5},  Color{"White Brindle", 4}, Color{"Blue", 3},
    Color{"Blue Brindle", 3}, Color{"Light Brindle", 2}, Color{"Red", 3},
    Color{"White Red", 1},    Color{"Black White", 3},   Color{"Blue Fawn", 1}};

// Returns the entry at the index rng.below gives for the table size. The result is a const char*,
// so it only suits the plain string tables, not kColors.
template <typename T, std::size_t N>
const char* pick(Rng& rng, const std::array<T, N>& list) {
  return list[static_cast<std::size_t>(rng.below(static_cast<int>(N)))];
}

// Draws a body in one of three shapes by a roll of ten: 0 to 3 gives a single word, 4 to 6 a
// qualifier and a word, 7 to 9 two words. A non-empty prefix is then put in front.
std::string candidate(Rng& rng, const std::string& prefix) {
  const int shape = rng.below(10);
  std::string body;
  if (shape < 4) {
    body = pick(rng, kWords);
  } else if (shape < 7) {
    body = std::string(pick(rng, kQualifiers)) + " " + pick(rng, kWords);
  } else {
    body = std::string(pick(rng, kWords)) + " " + pick(rng, kWords);
  }
  if (prefix.empty()) return body;
  return prefix + " " + body;
}

}  // namespace

// One prefix draw serves a whole litter; the caller passes it to each pup's dogName call.
std::string NameGenerator::litterPrefix(Rng& rng) {
  return pick(rng, kPrefixes);
}

// The first 30 attempts keep the prefix and the next 10 drop it, since a long prefix can make
// every body too long. After 40 misses the result is a single kWords entry.
std::string NameGenerator::dogName(Rng& rng, const std::string& prefix, int maxLength) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::string name = candidate(rng, attempt < 30 ? prefix : std::string());
    if (static_cast<int>(name.size()) <= maxLength) return name;
  }
  return pick(rng, kWords);
}

// Attempts 0 to 149 use the prefix and 150 to 299 do not. A short candidate gets one more word and
// only an exact match is kept. For example, with length 17, "Kiowa Blaze" (11) becomes "Kiowa
// Blaze Comet" (17) and is returned. An empty result means all 300 attempts failed, and callers
// must handle it.
std::string NameGenerator::dogNameOfLength(Rng& rng, const std::string& prefix, int length) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    std::string name = candidate(rng, attempt < 150 ? prefix : std::string());
    if (static_cast<int>(name.size()) < length) {
      // Long names are usually a prefix and two or three words.
      name += " ";
      name += pick(rng, kWords);
    }
    if (static_cast<int>(name.size()) == length) return name;
  }
  return {};
}

// Always a prefix and one word, drawn again until it is at most 16 characters long.
std::string NameGenerator::sireName(Rng& rng) {
  for (;;) {
    std::string name = std::string(pick(rng, kPrefixes)) + " " + pick(rng, kWords);
    if (name.size() <= 16) return name;
  }
}

// Each attempt first draws the shape: qualifier and word, or prefix and word. It then draws again
// until the name fits 16 characters.
std::string NameGenerator::damName(Rng& rng) {
  for (;;) {
    std::string name = rng.chance(0.5)
                           ? std::string(pick(rng, kQualifiers)) + " " + pick(rng, kWords)
                           : std::string(pick(rng, kPrefixes)) + " " + pick(rng, kWords);
    if (name.size() <= 16) return name;
  }
}

// The first chance call sends 45% of attempts to surname and kennel word. Of the rest, 30% become
// initial and surname, and the remainder become first part and kennel word. A candidate over 23
// characters, or ending in 's' like "K. Collins", is drawn again, because the charts append "'s"
// to kennel names.
std::string NameGenerator::kennelName(Rng& rng) {
  for (;;) {
    std::string name;
    if (rng.chance(0.45)) {
      name = std::string(pick(rng, kSurnames)) + " " + pick(rng, kKennelWords);
    } else if (rng.chance(0.3)) {
      name = std::string(pick(rng, kInitials)) + " " + pick(rng, kSurnames);
    } else {
      name = std::string(pick(rng, kKennelFirst)) + " " + pick(rng, kKennelWords);
    }
    if (name.size() <= 23 && name.back() != 's') return name;
  }
}

// Unlike the kennel names, trainer names have no length or trailing-'s' check.
std::string NameGenerator::trainerName(Rng& rng) {
  return std::string(pick(rng, kInitials)) + " " + pick(rng, kSurnames);
}

int NameGenerator::colorCount() {
  return static_cast<int>(kColors.size());
}

// Indexes the table directly, so color must lie in 0 to colorCount() - 1.
const char* NameGenerator::colorName(int color) {
  return kColors[static_cast<std::size_t>(color)].name;
}

// Each step subtracts the weights of the colours already passed. For example, r = 55 is not below
// 30 (Brindle), leaving 25, then not below 22 (Black), leaving 3, then below 6, giving index 2,
// Red Brindle. The final return 0 is reached only if the draw is not below the total.
int NameGenerator::randomColor(Rng& rng) {
  int total = 0;
  for (const Color& c : kColors) total += c.weight;
  int r = rng.below(total);
  for (std::size_t i = 0; i < kColors.size(); ++i) {
    if (r < kColors[i].weight) return static_cast<int>(i);
    r -= kColors[i].weight;
  }
  return 0;
}

}  // namespace korvane::tracksim

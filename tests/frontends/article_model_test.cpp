// The article model: the blocks that one small article of each kind makes,
// and the promise that nothing of an article is lost or moved, over every
// sample article and the fuzz corpus of article files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "article_text.h"
#include "file_bytes.h"
#include "frontends/article_model.h"
#include "frontends/article_model_check.h"
#include "platform/codepage.h"
#include "support/harness.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Turns a literal of this test into the bytes the model works on. EXPECT_TRUE does not stop the
// test, so text the code page cannot hold is reported with the text itself and the run goes on
// with whatever bytes came back. The width check further down takes the size of the result as a
// number of columns.
std::string CodePage(const std::string& utf8) {
  std::string bytes;
  EXPECT_TRUE(Utf8ToCodePage(utf8, bytes)) << utf8;
  return bytes;
}

// A block as "P3+2 text": its kind, first line, line count and text as
// UTF-8, each kept line end as " | "; a list item's marker in brackets,
// a centred block marked by "~".
std::string Describe(const ArticleBlock& block) {
  // The kind's numeric value picks the letter, so the letters must stand in the order of the
  // ArticleBlockKind enumerators. A kind added or moved there needs its letter added or moved
  // here, and one past the end of the string would be read out of bounds.
  static const char kKinds[] = "HPLIRF";
  std::string text = std::string(1, kKinds[static_cast<int>(block.kind)]);
  if (block.centred) text += "~";
  if (!block.marker.empty()) text += "(" + CodePageToUtf8(block.marker) + ")";
  text += std::to_string(block.first_line) + "+" + std::to_string(block.line_count) + " ";
  std::string_view rest = block.text;
  // Each pass writes the text before one line end and then drops it together with that line end,
  // so "a\nb" gives "a | " here and the return adds "b". The variable end has no initial value
  // because the condition sets it before any use. A text without a line end skips the loop.
  for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    text += CodePageToUtf8(rest.substr(0, end)) + " | ";
  }
  return text + CodePageToUtf8(rest);
}

// What one article came to: the model, its blocks as Describe writes them, and the answer of
// WhatIsLost, which is empty when all is kept. Tests read block text from the model after Build
// has returned and its line bytes are gone, so this relies on the model holding its own text.
struct Built {
  ArticleModel model;
  std::vector<std::string> blocks;
  std::string lost;
};

// Runs one article, given as UTF-8 lines, through the model and through the check for lost
// characters, so that a test compares only finished strings.
Built Build(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> bytes;
  for (const std::string& line : utf8_lines) bytes.push_back(CodePage(line));
  // The views point into the strings of bytes, so they are made only once the vector is full. A
  // push_back after this could move the strings and leave the views dangling.
  std::vector<std::string_view> lines(bytes.begin(), bytes.end());
  Built built{BuildArticleModel(lines), {}, {}};
  for (const ArticleBlock& block : built.model.blocks) built.blocks.push_back(Describe(block));
  // This has to happen here and not in the tests: it compares the model with the original lines,
  // which live only until Build returns.
  built.lost = article_check::WhatIsLost(lines, built.model);
  return built;
}

// Text broken at the last blank that fits, as an author's editor did.
std::vector<std::string> Wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  // The wrapping is done on code-page bytes, so that the width counts characters. In UTF-8 an
  // accented letter such as "ő" takes two bytes, and lines would break too early. The pieces go
  // back to UTF-8 because Build takes its lines that way.
  for (const std::string& piece : tool::WrapLine(CodePage(text), width)) {
    lines.push_back(CodePageToUtf8(piece));
  }
  return lines;
}

// One paragraph with single blanks between its words and no line end, so the joined text must
// equal it exactly. It is long enough to make several full lines even at 80 columns.
const std::string kProse =
    "A félszerzetek, ahogy a legtöbb szabálykönyv nevezi őket, vagy hobbitok, ahogy mi hívjuk "
    "őket a szerkesztőségben, a fantasy világok legbékésebb népe. Szeretnek enni, inni, "
    "kertészkedni, és leginkább semmit sem csinálni. Mégis, valami különös okból, a legnagyobb "
    "kalandok gyakran éppen egy hobbit ajtaja előtt kezdődnek, szerepjátékbeli lehetőségeikről "
    "pedig egy egész könyvtárnyi jegyzetet írtunk már össze a szerkesztőségi asztal mellett.";

// Prose wrapped at each width authors used is one paragraph again, and a
// short last line ends it: the next paragraph starts though no blank
// line stands between them. At 72 and 78 some line would have taken the
// next word at 80, so only a width found from the article joins them.
class WrapWidths : public testing::TestWithParam<int> {};

TEST_P(WrapWidths, ProseFlowsBackIntoOneParagraph) {
  int width = GetParam();
  std::vector<std::string> lines = Wrapped(kProse, static_cast<size_t>(width));
  // Counted before the second paragraph is added, since the expected "P1+n" and the first line of
  // the next block both come from the number of prose lines alone.
  size_t prose_lines = lines.size();
  lines.push_back("Rövid második bekezdés.");
  Built built = Build(lines);
  EXPECT_EQ(built.lost, "");
  EXPECT_EQ(built.model.wrap_width, width);
  // An ASSERT and not an EXPECT, because the next lines index both blocks and would read past the
  // end if the paragraphs had merged.
  ASSERT_EQ(built.blocks.size(), 2u) << testing::PrintToString(built.blocks);
  EXPECT_EQ(built.blocks[0], "P1+" + std::to_string(prose_lines) + " " + kProse);
  EXPECT_EQ(built.blocks[1], "P" + std::to_string(prose_lines + 1) + "+1 Rövid második bekezdés.");
  // Checks the test data, not the model: if no line had room for the next word at 80, a model that
  // always assumed 80 would pass too. At 80 itself there is nothing to tell apart, so that width
  // is left out.
  if (width < 80) {
    bool would_fit_at_80 = false;
    // Stops before the last prose line, whose neighbour is the second paragraph and not a wrapped
    // word.
    for (size_t i = 0; i + 1 < prose_lines; ++i) {
      // A line of a single word has no blank, so find gives npos and substr then takes the whole
      // line as the word.
      size_t next_word = lines[i + 1].find(' ');
      // One such line is enough. At width 72, a line of 70 followed by a word of 7 was broken
      // because 70 + 1 + 7 = 78 is over 72, yet it would fit within 80. Sizes are taken in the
      // code page, so they are columns and not UTF-8 bytes.
      would_fit_at_80 =
          would_fit_at_80 ||
          CodePage(lines[i]).size() + 1 + CodePage(lines[i + 1].substr(0, next_word)).size() <= 80;
    }
    EXPECT_TRUE(would_fit_at_80) << "the case does not tell " << width << " from 80";
  }
}

INSTANTIATE_TEST_SUITE_P(Authors, WrapWidths, testing::Values(72, 76, 78, 80));

// One small article and the blocks it must make, written as Describe writes them. The name also
// becomes part of the test's name, so it may hold only letters and digits and must not repeat.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> blocks;
};

// Columns:             1         2         3         4         5         6         7         8
//             12345678901234567890123456789012345678901234567890123456789012345678901234567890
const Case kCases[] = {
    {"LineExactlyAtTheWidthFlows",
     {"Ez a sor pontosan hetvenkét karakter hosszú, és a következő szó nem fért",
      "rá, ezért a bekezdés folytatódik, ahogy a szerző szövegszerkesztője", "tördelte."},
     {"P1+3 Ez a sor pontosan hetvenkét karakter hosszú, és a következő szó nem fért rá, ezért "
      "a bekezdés folytatódik, ahogy a szerző szövegszerkesztője tördelte."}},
    {"OneWordLines",
     {"A bekezdés utolsó szava egyedül maradt a sorában, mert az előző sorra már nem", "fért.",
      "Ez új bekezdés, mert a fenti szó után még bőven lett volna hely.", "", "Egyedül"},
     {"P1+2 A bekezdés utolsó szava egyedül maradt a sorában, mert az előző sorra már nem fért.",
      "P3+1 Ez új bekezdés, mert a fenti szó után még bőven lett volna hely.", "P5+1 Egyedül"}},
    {"IndentedFirstLineStartsAParagraph",
     {"    Kael nem tudta eldönteni, melyik csoportba tartozik. Tizenhét éves volt, és",
      "két hónappal ezelőtt még juhokat őrzött a Szürke hegyek lábánál, amikor a",
      "rabszolgavadászok rátaláltak, és elvitték a városba, egyenesen az arénához.",
      "    Az utolsót nem akarta gyakorolni, de nem volt más választása, mert az öreg",
      "Dorn minden reggel a homokba parancsolta."},
     {"P1+3 Kael nem tudta eldönteni, melyik csoportba tartozik. Tizenhét éves volt, és két "
      "hónappal ezelőtt még juhokat őrzött a Szürke hegyek lábánál, amikor a rabszolgavadászok "
      "rátaláltak, és elvitték a városba, egyenesen az arénához.",
      "P4+2 Az utolsót nem akarta gyakorolni, de nem volt más választása, mert az öreg Dorn "
      "minden reggel a homokba parancsolta."}},
    {"VerseKeepsItsLinesAndIndentation",
     {"Szól a kakas már,", "  majd megvirrad már,", "Zöld erdőben, sík mezőben",
      "  sétál egy madár."},
     {"L1+4 Szól a kakas már, |   majd megvirrad már, | Zöld erdőben, sík mezőben |   sétál egy "
      "madár."}},
    {"ListWithAHangingIndent",
     {"Ada a következőket tudja:", "",
      "  - Lev az utolsó hetekben idegesnek tűnt, keveset aludt, és egyre többet járt le a",
      "    kikötőbe, ahol órákig nézte a galambokat.",
      "  - Lev barátnője, Yuki, eltűnt a halála napján.", "", "1. Az első lépés",
      "2) A második, amely hosszabb, mint amennyi egy sorba fér, ezért a szerző megtörte",
      "   a sort a szöveg alatt.", "", "a) betűvel", "b) jelölt pontok"},
     {"P1+1 Ada a következőket tudja:",
      "I(-)3+2 Lev az utolsó hetekben idegesnek tűnt, keveset aludt, és egyre többet járt le a "
      "kikötőbe, ahol órákig nézte a galambokat.",
      "I(-)5+1 Lev barátnője, Yuki, eltűnt a halála napján.", "I(1.)7+1 Az első lépés",
      "I(2))8+2 A második, amely hosszabb, mint amennyi egy sorba fér, ezért a szerző megtörte "
      "a sort a szöveg alatt.",
      "I(a))11+1 betűvel", "I(b))12+1 jelölt pontok"}},
    {"ItemsGoOnThroughTheirHangingIndentOrWhereTheyFlow",
     {"  - A játékmester döntése végleges, kivéve, ha mindenki más", "    ellenkezőleg szavaz.",
      "  - A szomszéd, aki nem hívta ki ránk a rendőrséget hajnali háromkor, amikor a",
      "kockadobás zaja kiszűrődött.", "  - Telefon: nincs", "Ez már nem a lista."},
     {"I(-)1+2 A játékmester döntése végleges, kivéve, ha mindenki más ellenkezőleg szavaz.",
      "I(-)3+2 A szomszéd, aki nem hívta ki ránk a rendőrséget hajnali háromkor, amikor a "
      "kockadobás zaja kiszűrődött.",
      "I(-)5+1 Telefon: nincs", "P6+1 Ez már nem a lista."}},
    {"DialogueDashIsText",
     {"- Félsz? - kérdezte mellette az öreg Dorn, aki már harminc harcot élt túl, és",
      "akinek a bal keze helyén vaskampó csillogott.", "", "- Nem - hazudta Kael."},
     {"P1+2 - Félsz? - kérdezte mellette az öreg Dorn, aki már harminc harcot élt túl, és "
      "akinek a bal keze helyén vaskampó csillogott.",
      "P4+1 - Nem - hazudta Kael."}},
    {"AlignedColumnsArePreformatted",
     {"  Fel, Le          egy sorral feljebb vagy lejjebb",
      "  PgUp, PgDn       húsz sorral feljebb vagy lejjebb", "  Beállítások elmentése",
      "                   a mostani beállítások a fájlba"},
     {"F1+4 Fel, Le          egy sorral feljebb vagy lejjebb | PgUp, PgDn       húsz sorral "
      "feljebb vagy lejjebb | Beállítások elmentése |                  a mostani beállítások a "
      "fájlba"}},
    {"LoneTableLineLinesUpWithItsNeighbours",
     {"  ALVO            olyan ember, akinek nincs beültetése", "  ASZTAL          a hálózat", "",
      "  BIRKA           átlagos polgár"},
     {"F1+2 ALVO            olyan ember, akinek nincs beültetése | ASZTAL          a hálózat",
      "F4+1 BIRKA           átlagos polgár"}},
    {"BoxDrawingIsPreformatted",
     {"╔═══════╗", "║ KAPU  ║", "╚═══════╝", "Egy sor a rajz után, amely szöveg."},
     {"F1+4 ╔═══════╗ | ║ KAPU  ║ | ╚═══════╝ | Egy sor a rajz után, amely szöveg."}},
    {"CharacterDrawingIsPreformatted",
     {"   /\\_/\\", "  ( o.o )", "   > ^ <"},
     {"F1+3  /\\_/\\ | ( o.o ) |  > ^ <"}},
    {"CentredLinesAreAHeading",
     {"                            CYBERPUNK SZLENG",
      "                          (kis utcai szótár)", "", "Minden városnak megvan a maga nyelve.",
      "", "                                    II."},
     {"H~1+2 CYBERPUNK SZLENG | (kis utcai szótár)", "P4+1 Minden városnak megvan a maga nyelve.",
      "H~6+1 II."}},
    {"LinesCentredByEyeOnANarrowerPage",
     {"           A KAMATOS KAMAT KAMATÁNAK KAMATJA", "                      (kalandmodul)", "",
      "       (Rövid történetek, amelyeket másfél perc alatt el lehet olvasni.",
      "                    Mérd le, ha nem hiszed. Mi lemértük.)"},
     {"H~1+2 A KAMATOS KAMAT KAMATÁNAK KAMATJA | (kalandmodul)",
      "L~4+2 (Rövid történetek, amelyeket másfél perc alatt el lehet olvasni. | Mérd le, ha nem "
      "hiszed. Mi lemértük.)"}},
    {"HeadingBetweenRules",
     {"================================================================================",
      "  Mit találhatnak a karakterek?",
      "================================================================================",
      "Egy szöveg.", "", "──────────", "  nem cím, mert a szabály után üres sor áll", "", "* * *"},
     {"R1+1 ================================================================================",
      "H2+1 Mit találhatnak a karakterek?",
      "R3+1 ================================================================================",
      "P4+1 Egy szöveg.", "R6+1 ──────────", "P7+1 nem cím, mert a szabály után üres sor áll",
      "R9+1 * * *"}},
    {"CapitalsStandingAloneAreAHeading",
     {"A HÍRES BESZÉD", "", "Egy alkalommal a karakterem egy királyi udvarban szónokolt.", "", "B"},
     {"H1+1 A HÍRES BESZÉD", "P3+1 Egy alkalommal a karakterem egy királyi udvarban szónokolt.",
      "H5+1 B"}},
    {"TrailingBlanksAreNotText",
     {"Ez a sor a végén szóközöket hordoz, de attól még ugyanúgy folytatódik a         ",
      "következő sorban, mintha nem is lennének ott.   ", "   ", "Másik bekezdés.  "},
     {"P1+2 Ez a sor a végén szóközöket hordoz, de attól még ugyanúgy folytatódik a következő "
      "sorban, mintha nem is lennének ott.",
      "P4+1 Másik bekezdés."}},
    {"HyphenAtALineEndStays",
     {"Két hónappal ezelőtt még juhokat őrzött a hegyek lábánál, a messzi Szürke-",
      "hegyekben. A hobbitok ugyanis nagyon vendégszeretők, szeretik a vendégeket -",
      "amíg a vendég nem marad túl sokáig."},
     {"P1+3 Két hónappal ezelőtt még juhokat őrzött a hegyek lábánál, a messzi "
      "Szürke-hegyekben. A hobbitok ugyanis nagyon vendégszeretők, szeretik a vendégeket - amíg "
      "a vendég nem marad túl sokáig."}},
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Case. Without it a
// failing case would be printed as raw bytes instead of by its name.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class BlockRule : public testing::TestWithParam<Case> {};

TEST_P(BlockRule, MakesTheBlocks) {
  Built built = Build(GetParam().lines);
  // Describe leaves out line_starts, so a wrong start would not show in the comparison of blocks.
  // WhatIsLost is what checks the starts against the lines.
  EXPECT_EQ(built.lost, "");
  EXPECT_EQ(built.blocks, GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockRule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Names each instance after its case instead of its index, so that one
                           // case can be picked with a filter.
                           return std::string(info.param.name);
                         });

// The reading view's way back from what it shows to the viewer's line.
TEST(ArticleModel, FindsTheLineOfWhatItShows) {
  Built built = Build({"Első sor, amely hosszú, és a következő szó már nem fért rá, ezért a szöveg",
                       "folytatódik itt.", "", "Vers első sora,", "vers második sora."});
  ASSERT_EQ(built.blocks.size(), 2u);
  const ArticleBlock& paragraph = built.model.blocks[0];
  // Offsets count bytes of the block's code-page text, so the word is converted before the search.
  // A UTF-8 search would miss its accented letter.
  size_t second = paragraph.text.find(CodePage("folytatódik"));
  EXPECT_EQ(paragraph.line_starts, (std::vector<uint32_t>{0, static_cast<uint32_t>(second)}));
  EXPECT_EQ(LineAtOffset(paragraph, 0), 1);
  // The byte before the second line's start is the blank that joined the two lines, and it counts
  // as part of the first.
  EXPECT_EQ(LineAtOffset(paragraph, second - 1), 1);
  EXPECT_EQ(LineAtOffset(paragraph, second), 2);
  // An offset past the end of the text gives the block's last line.
  EXPECT_EQ(LineAtOffset(paragraph, paragraph.text.size() + 5), 2);
  EXPECT_EQ(BlockAtLine(built.model, 1), 0u);
  EXPECT_EQ(BlockAtLine(built.model, 2), 0u);
  EXPECT_EQ(BlockAtLine(built.model, 3), 1u);  // the blank line: the block after it
  EXPECT_EQ(BlockAtLine(built.model, 5), 1u);
  EXPECT_EQ(BlockAtLine(built.model, 6), 2u);
  EXPECT_TRUE(IsOrderedMarker("1."));
  EXPECT_TRUE(IsOrderedMarker("a)"));
  EXPECT_FALSE(IsOrderedMarker("-"));
}

TEST(ArticleModel, EmptyArticleHasNoBlocks) {
  EXPECT_TRUE(Build({}).blocks.empty());
  // Lines that hold only blanks count as no text, so they make no block, just as an article
  // without lines makes none.
  EXPECT_TRUE(Build({"", "   "}).blocks.empty());
}

// Checks one file, with the splitter passed in because the two kinds of input end their lines
// differently. It returns void because ASSERT_TRUE needs that; a file that cannot be read ends
// only this call, and the caller's loop goes on to the next one.
void ExpectNothingLost(const fs::path& file, std::vector<std::string> (*split)(std::string_view)) {
  std::string bytes, error;
  ASSERT_TRUE(tool::ReadFileBytes(file.string(), bytes, error)) << error;
  std::vector<std::string> shown = split(bytes);
  // The views refer to the strings in shown, which must therefore stay alive and unchanged until
  // the check is done.
  std::vector<std::string_view> lines(shown.begin(), shown.end());
  EXPECT_EQ(article_check::WhatIsLost(lines, BuildArticleModel(lines)), "") << file;
}

// The model fuzz target's input: code-page lines, each ended by LF.
std::vector<std::string> LinesAtLf(std::string_view bytes) {
  std::vector<std::string> lines;
  // The comparison is <= so that whatever follows the last LF is a line too, even an empty one:
  // "a\nb" gives "a" and "b", "a\n" gives "a" and "", and no bytes at all give one empty line.
  for (size_t start = 0; start <= bytes.size();) {
    // Without a further LF, find returns npos, the largest size_t, so min turns it into the end of
    // the bytes. The next start is then one past the size, which ends the loop.
    size_t end = std::min(bytes.find('\n', start), bytes.size());
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(ArticleModel, KeepsEveryCharacterOfEverySampleArticle) {
  fs::path dat = fs::path(ZARA10_BUILD_DIR) / "sample-issue" / "DAT";
  int articles = 0;
  for (const auto& entry : fs::directory_iterator(dat)) {
    ExpectNothingLost(entry.path(), tool::ViewerLines);
    ++articles;
  }
  // An empty folder would let the loop pass without checking anything, so at least one article is
  // required.
  EXPECT_GT(articles, 0) << dat;
}

// The article files of the loader's corpus, and the lines of the model's
// own (fuzz/), with whatever inputs the fuzzers added to them.
TEST(ArticleModel, KeepsEveryCharacterOfTheFuzzCorpus) {
  fs::path corpora = fs::path(ZARA10_SOURCE_DIR) / "build-fuzz" / "fuzz" / "corpus";
  // The corpus exists only where the fuzz targets were built, so its absence skips the test
  // instead of failing it.
  if (!fs::is_directory(corpora / "article_model")) {
    GTEST_SKIP() << "no fuzz build's corpus in " << corpora;
  }
  // These inputs are whole article files, so they are split the same way as the sample articles.
  for (const auto& entry : fs::directory_iterator(corpora / "article")) {
    ExpectNothingLost(entry.path(), tool::ViewerLines);
  }
  // These inputs are the bare lines that the model's own target reads, so they are cut at LF alone
  // and do not pass through ViewerLines.
  for (const auto& entry : fs::directory_iterator(corpora / "article_model")) {
    ExpectNothingLost(entry.path(), LinesAtLf);
  }
}

}  // namespace
}  // namespace platform

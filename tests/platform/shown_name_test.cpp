// Names from a folder, as a message shows them: printable UTF-8 as it is,
// anything that could rewrite a terminal or a report quoted with escapes.
#include "platform/shown_name.h"

#include <gtest/gtest.h>

namespace {

using platform::Quoting;
using platform::ShownName;

TEST(ShownName, KeepsPrintableNamesAndEscapesTheRest) {
  struct Case {
    const char* name;
    const char* bare;    // Quoting::IfNeeded
    const char* quoted;  // Quoting::Always
  };
  const Case cases[] = {
      {"DAT/BEVEZET.DAT", "DAT/BEVEZET.DAT", "'DAT/BEVEZET.DAT'"},
      {"Aréna ő", "Aréna ő", "'Aréna ő'"},
      {"it's", "it's", "$'it\\'s'"},
      {"", "", "''"},
      {"/\r\x1b[2Kok\x1b[8m\nnext", "$'/\\r\\e[2Kok\\e[8m\\nnext'", "$'/\\r\\e[2Kok\\e[8m\\nnext'"},
      {"tab\there\x7f", "$'tab\\there\\x7f'", "$'tab\\there\\x7f'"},
      {"a\\b\x01", "$'a\\\\b\\x01'", "$'a\\\\b\\x01'"},
      // Bytes that are no UTF-8: a stray continuation, a cut sequence, an
      // overlong slash, a surrogate.
      {"x\x80y", "$'x\\x80y'", "$'x\\x80y'"},
      {"cut\xc3", "$'cut\\xc3'", "$'cut\\xc3'"},
      {"\xc0\xaf", "$'\\xc0\\xaf'", "$'\\xc0\\xaf'"},
      {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'", "$'\\xed\\xa0\\x80'"},
      // Characters that control rather than show: a C1 control, a
      // right-to-left override, a line separator.
      {"a\xc2\x9b"
       "b",
       "$'a\\u009Bb'", "$'a\\u009Bb'"},
      {"evil\xe2\x80\xaetxt.exe", "$'evil\\u202Etxt.exe'", "$'evil\\u202Etxt.exe'"},
      {"one\xe2\x80\xa8two", "$'one\\u2028two'", "$'one\\u2028two'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownName(c.name), c.bare) << c.name;
    EXPECT_EQ(ShownName(c.name, Quoting::Always), c.quoted) << c.name;
  }
}

}  // namespace

// Long texts on rows of the text layer: broken at blanks, never inside a
// word, and cut with "..." when the rows cannot hold them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The text as at most maxRows rows of at most cells text cells each, broken
// at blanks (the blanks at a break are dropped; none when the text is
// empty). A word wider than a row (a long file name) is cut with "..." at
// its end to the room where it stands, so the words after it still show.
// Text that the rows cannot hold ends the last row at a word, followed by
// "...".
std::vector<std::string> WrapAtWords(std::string_view text, int cells, int maxRows);

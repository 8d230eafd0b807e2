/*
 * Turns a label's source string into a flat list of runs while scanning left to right.
 * ParseRichText remembers where the pending literal text starts; on a recognised tag it first
 * flushes that text through Builder, then applies the tag. Builder holds the stack of open
 * colours, and a run takes the innermost one at the moment it is added, so the flush has to come
 * before the stack changes.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace jw {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) return false;
  }
  return true;
}

struct Builder {
  std::vector<TextRun> runs;
  std::vector<Color> colours;  // open colour tags, innermost last

  void AddText(std::string_view piece) {
    if (piece.empty()) return;
    const bool coloured = !colours.empty();
    const Color c = coloured ? colours.back() : Color::White();
    // Same colouring extends the previous run: "a</color>b" with no open colour flushes twice but
    // yields one run "ab".
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && runs.back().hasColor == coloured &&
        (!coloured || runs.back().color == c)) {
      runs.back().text.append(piece);
      return;
    }
    TextRun r;
    r.text = std::string(piece);
    r.hasColor = coloured;
    r.color = c;
    runs.push_back(std::move(r));
  }
  void AddTextWithBreaks(std::string_view piece) {
    size_t start = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] != '\n') continue;
      AddText(piece.substr(start, i - start));
      TextRun br;
      br.kind = TextRun::Kind::LineBreak;
      runs.push_back(br);
      start = i + 1;
    }
    // The tail after the last break; for "a\n" it is empty and AddText drops it, leaving a text
    // run and a break.
    AddText(piece.substr(start));
  }
};

// The value of name="..." (or name=... up to the end) inside a sprite tag's body.
bool SpriteName(std::string_view body, std::string& out) {
  const size_t at = body.find("name=");
  if (at == std::string_view::npos) return false;
  std::string_view v = body.substr(at + 5);
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
    const char q = v.front();
    const size_t end = v.find(q, 1);
    if (end == std::string_view::npos) return false;
    out = std::string(v.substr(1, end - 1));
  } else {
    // With no space or tab, end is npos and substr takes the rest of the body.
    const size_t end = v.find_first_of(" \t");
    out = std::string(v.substr(0, end));
  }
  return !out.empty();
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha starts at 255 so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0, 255.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const int hi = HexDigit(hex[2 * i]);
    const int lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  out = Color::FromRGBA8(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                         static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view source, bool richText) {
  Builder b;
  if (!richText) {
    b.AddTextWithBreaks(source);
    // The runs are a member of b, not a local variable, so without the move the return would copy
    // them.
    return std::move(b.runs);
  }
  size_t literalStart = 0;
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = source.find('>', i);
    // Without another '>' no later tag can close either; the flush after the loop adds the rest as
    // literal text.
    if (close == std::string_view::npos) break;
    const std::string_view body = source.substr(i + 1, close - i - 1);
    bool consumed = false;
    Color c;
    std::string name;
    if (StartsWithNoCase(body, "color=") && ParseHexColor(body.substr(6), c)) {
      b.AddTextWithBreaks(source.substr(literalStart, i - literalStart));
      b.colours.push_back(c);
      consumed = true;
    } else if (StartsWithNoCase(body, "/color") && body.size() == 6) {
      b.AddTextWithBreaks(source.substr(literalStart, i - literalStart));
      // A closing tag with nothing open is still swallowed, but popping an empty vector would be
      // undefined.
      if (!b.colours.empty()) b.colours.pop_back();
      consumed = true;
    } else if (StartsWithNoCase(body, "sprite") && SpriteName(body.substr(6), name)) {
      b.AddTextWithBreaks(source.substr(literalStart, i - literalStart));
      TextRun r;
      r.kind = TextRun::Kind::Sprite;
      r.spriteName = std::move(name);
      r.hasColor = !b.colours.empty();
      if (r.hasColor) r.color = b.colours.back();
      b.runs.push_back(std::move(r));
      consumed = true;
    }
    if (consumed) {
      i = close + 1;
      literalStart = i;
    } else {
      // Steps one character rather than past the '>', so in "<b<color=#FF0000>" the inner tag is
      // still found and "<b" stays in the pending text.
      ++i;  // not one of ours: stays literal
    }
  }
  b.AddTextWithBreaks(source.substr(literalStart));
  return std::move(b.runs);
}

std::string StripRichText(std::string_view source) {
  std::string out;
  for (const TextRun& r : ParseRichText(source)) {
    if (r.kind == TextRun::Kind::Text) out += r.text;
    if (r.kind == TextRun::Kind::LineBreak) out += '\n';
  }
  return out;
}

}  // namespace jw

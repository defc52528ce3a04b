#include "players/records_file.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace varlo {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Keys before any section belong to the one Qt's settings call "General".
constexpr std::string_view kGeneral = "General";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string SectionName(int slot) { return "player" + std::to_string(slot); }

// Looks a name up by its text, without a string made of it first.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, unsigned char c) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  if (c >= 16) out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// A character given by number, as UTF-8. The quoting only ever numbers single
// bytes; larger numbers come from files edited by hand, read as Qt reads them
// (sixteen bits, wrapping), and half a surrogate pair is no character.
bool AppendCharacter(std::string& out, uint16_t code) {
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return true;
}

// The escapes a quoted value may hold: Qt's reader took these, and the store writes some of them.
std::optional<std::string> Unescaped(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == body.size()) return std::nullopt;
    switch (const char e = body[i]) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '"': case '?': case '\'': case '\\': out += e; break;
      case 'x': {
        if (i + 1 == body.size() || !IsHexDigit(body[i + 1])) return std::nullopt;
        uint16_t code = 0;
        while (i + 1 < body.size() && IsHexDigit(body[i + 1])) code = static_cast<uint16_t>(code * 16 + HexValue(body[++i]));
        if (!AppendCharacter(out, code)) return std::nullopt;
        break;
      }
      default: {
        if (e < '0' || e > '7') return std::nullopt;
        uint16_t code = static_cast<uint16_t>(e - '0');
        while (i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7')
          code = static_cast<uint16_t>(code * 8 + (body[++i] - '0'));
        if (!AppendCharacter(out, code)) return std::nullopt;
      }
    }
  }
  return out;
}

// The value undone from the store's quoting; none when it is not in that form.
std::optional<std::string> Unquoted(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  std::optional<std::string> text = Unescaped(quoted ? value.substr(1, value.size() - 2) : value);
  if (!text || text->empty() || text->front() != '@') return text;
  constexpr std::string_view kString = "@String(";
  if (text->starts_with("@@")) return text->substr(1);
  if (text->starts_with(kString) && text->back() == ')') return text->substr(kString.size(), text->size() - kString.size() - 1);
  return std::nullopt;
}

}  // namespace

std::string QuotedValue(std::string_view text) {
  std::string marked;
  if (text.find('\0') != std::string_view::npos) marked = "@String(" + std::string(text) + ")";
  else if (text.starts_with('@')) marked = "@" + std::string(text);
  else marked = text;

  std::string out;
  out.reserve(marked.size() + 2);
  bool needsQuotes = false;
  // After a numbered character a hexadecimal digit would read as part of its number.
  bool numbered = false;
  for (const char c : marked) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ';' || c == ',' || c == '=') needsQuotes = true;
    if (numbered && IsHexDigit(c)) {
      AppendHex(out, byte);
      continue;
    }
    numbered = false;
    switch (c) {
      case '\0': out += "\\0"; numbered = true; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"': case '\\': out += '\\'; out += c; break;
      default:
        if (byte <= 0x1F) {
          AppendHex(out, byte);
          numbered = true;
        } else {
          out += c;
        }
    }
  }
  if (needsQuotes || out.starts_with(' ') || out.ends_with(' ')) out = '"' + out + '"';
  return out;
}

std::string ValueText(std::string_view value) {
  value = Trimmed(value);
  return Unquoted(value).value_or(std::string(value));
}

RecordsFile RecordsFile::Read(std::string_view bytes) {
  RecordsFile file;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // Where each name's section stands in the list, so that a file of many sections takes time
  // in step with its length: looking each header up along the list took time in step with the
  // square of it. The places hold until the sections without keys go, at the end.
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> places;
  const auto place = [&](std::string_view name) {
    if (const auto found = places.find(name); found != places.end()) return found->second;
    file.sections_.emplace_back(std::string(name), Keys{});
    places.emplace(std::string(name), file.sections_.size() - 1);
    return file.sections_.size() - 1;
  };
  // An index, not a pointer: naming a new section may move the others.
  std::optional<size_t> section;
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = Trimmed(bytes.substr(0, end));
    bytes.remove_prefix(end);
    if (!bytes.empty()) bytes.remove_prefix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      section = place(Trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (!section) section = place(kGeneral);
    file.sections_[*section].second[std::string(Trimmed(line.substr(0, equals)))] = ValueText(line.substr(equals + 1));
  }
  std::erase_if(file.sections_, [](const Section& s) { return s.second.empty(); });
  return file;
}

std::string RecordsFile::Text() const {
  std::string text;
  for (const auto& [name, keys] : sections_) {
    if (keys.empty()) continue;
    if (!text.empty()) text += '\n';
    text += '[' + name + "]\n";
    for (const auto& [key, value] : keys) text += key + '=' + QuotedValue(value) + '\n';
  }
  return text;
}

PlayerRecord RecordsFile::Record(int slot) const {
  PlayerRecord record;
  const std::string name = SectionName(slot);
  const auto section = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.first == name; });
  if (section == sections_.end()) return record;
  for (int key = 0; key < kRecordKeys; ++key) {
    const auto value = section->second.find(std::string(kRecordKeyNames[static_cast<size_t>(key)]));
    if (value != section->second.end()) record.values[static_cast<size_t>(key)] = value->second;
  }
  return record;
}

void RecordsFile::SetRecord(int slot, const PlayerRecord& record) {
  Keys& keys = sections_[SectionIndex(SectionName(slot))].second;
  for (int key = 0; key < kRecordKeys; ++key)
    keys[std::string(kRecordKeyNames[static_cast<size_t>(key)])] = record.values[static_cast<size_t>(key)];
}

size_t RecordsFile::SectionIndex(std::string_view name) {
  const auto found = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.first == name; });
  if (found != sections_.end()) return static_cast<size_t>(found - sections_.begin());
  sections_.emplace_back(std::string(name), Keys{});
  return sections_.size() - 1;
}

}  // namespace varlo

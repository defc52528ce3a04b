/*
 * Reads a shard written as "K/N": the text is split at its first slash, both sides are read as
 * whole numbers, and the pair is checked against the allowed range, with each failure thrown as
 * std::invalid_argument that repeats the whole text.
 */
#include "tools/odds/shard.h"

#include <charconv>
#include <stdexcept>

namespace varlo::odds {

namespace {
int ReadNumber(std::string_view text, const std::string& whole) {
  int value = -1;
  // from_chars takes no spaces or plus sign, and end must reach the text's end, so "3x" and the
  // "8/2" of "3/8/2" fail; a minus sign does parse, leaving "-1" to ParseShard's range checks.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("a shard is K/N, e.g. 3/8, not " + whole);
  return value;
}
}  // namespace

Shard ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) throw std::invalid_argument("a shard is K/N, e.g. 3/8, not " + text);
  const std::string_view view = text;
  Shard shard{ReadNumber(view.substr(0, slash), text), ReadNumber(view.substr(slash + 1), text)};
  if (shard.count < 1 || shard.count > kMostShards)
    throw std::invalid_argument("a run is cut into 1 to " + std::to_string(kMostShards) + " shards, not " +
                                std::to_string(shard.count));
  if (shard.index < 0 || shard.index >= shard.count)
    throw std::invalid_argument("shard K of N is numbered 0 to N-1: " + text);
  return shard;
}

}  // namespace varlo::odds

/*
 * Packs a game's presses into a link payload and reads one back. LinkPayload turns each press into
 * an entry through ClassOf, PutEntry and, for class 3, CodeOf and PutVarint. It then encodes the
 * bytes with Base64Url behind the format tag. ReadLink undoes this: PayloadOf finds the part after
 * "g=", the tag is checked, FromBase64Url restores the bytes and Unpack rebuilds the presses
 * through EntryReader, with a one-line error for any malformed input.
 */
#include "recording/link.h"

#include <array>
#include <cstdint>

namespace kelvomar::recording {

namespace {

using platform::KeyKind;
using platform::PcKey;
using platform::ReplayPress;

constexpr char kFormatTag = '1';
constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Key classes: the two lowest bits of an entry's first integer. The keys a
// game is mostly played with need no second integer.
constexpr unsigned kClassF10 = 0;
constexpr unsigned kClassUp = 1;
constexpr unsigned kClassDown = 2;
constexpr unsigned kClassOther = 3;
constexpr unsigned kClassBits = 2;
// Codes of class 3.
constexpr std::uint64_t kCodeQuit = 0;
constexpr std::uint64_t kCodeBreak = 1;
constexpr std::uint64_t kCodePlayedTo = 2;
constexpr std::uint64_t kCodeExtended = 128;  // plus the scan code
constexpr std::uint64_t kLargestCode = kCodeExtended + 255;

// ---- Packing ---------------------------------------------------------------------

unsigned ClassOf(const ReplayPress& press) {
  // A Quit press goes to class 3 whatever its key, since only code 0 marks it.
  if (press.quit) return kClassOther;
  if (press.key == PcKey::Function(10)) return kClassF10;
  if (press.key == PcKey::Up()) return kClassUp;
  if (press.key == PcKey::Down()) return kClassDown;
  return kClassOther;
}

std::uint64_t CodeOf(const ReplayPress& press) {
  // Extended keys take 128 plus the scan code, so scan code 59 gives 187.
  if (press.quit) return kCodeQuit;
  switch (press.key.kind) {
    case KeyKind::kBreak: return kCodeBreak;
    case KeyKind::kExtended: return kCodeExtended + press.key.code;
    case KeyKind::kCharacter: break;
  }
  return press.key.code;
}

void PutVarint(std::string& bytes, std::uint64_t value) {
  // Seven bits a byte, lowest first, with the high bit set on all bytes but the last: 300 gives
  // 0xAC, then 0x02.
  while (value >= 0x80) {
    bytes += static_cast<char>(0x80 | (value & 0x7f));
    value >>= 7;
  }
  bytes += static_cast<char>(value);
}

// The entry's first integer is distance * 4 + class, written without ever
// forming that product, so that no distance overflows.
void PutEntry(std::string& bytes, std::uint64_t distance, unsigned keyClass) {
  // The first byte holds the class in bits 0-1 and the distance's low five bits in bits 2-6, and
  // each later byte takes seven more distance bits. For distance 40 and class 1, the first byte is
  // 0x80 | 1 | 8 << 2 = 0xA1 and the second is 1, the same as the varint of 161.
  constexpr unsigned kFirstBits = 7 - kClassBits;
  std::uint64_t low = keyClass | (distance & ((1u << kFirstBits) - 1)) << kClassBits;
  distance >>= kFirstBits;
  while (distance != 0) {
    bytes += static_cast<char>(0x80 | low);
    low = distance & 0x7f;
    distance >>= 7;
  }
  bytes += static_cast<char>(low);
}

std::string Base64Url(const std::string& bytes) {
  std::string out;
  // Four characters per three bytes, rounded up, with no padding; a leftover of two or four bits
  // is filled with zeros on the right.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<std::uint8_t>(c);
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kBase64Url[(bits >> held) & 63];
    }
  }
  if (held > 0) {
    out += kBase64Url[(bits << (6 - held)) & 63];
  }
  return out;
}

// ---- Reading ---------------------------------------------------------------------

std::string Quote(char c) { return platform::Quoted(std::string_view(&c, 1)); }

bool FromBase64Url(std::string_view text, std::string& bytes, std::string& error) {
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t value = kBase64Url.find(text[i]);
    if (value == std::string_view::npos) {
      error = "bad character " + Quote(text[i]) + " at position " + std::to_string(i + 1) +
              " of the packed presses";
      return false;
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    // Each character adds six bits, and a byte comes out whenever eight are held, so four
    // characters give three bytes.
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>((bits >> held) & 0xff);
    }
  }
  // What is left over after the last whole byte: fewer than six bits, all
  // zero, in a link that this writer wrote.
  if (held >= 6) {
    // One character past a whole group of four leaves six bits, which no byte count can give: five
    // characters hold 30 bits, three bytes with six over.
    error = "truncated: it ends inside a byte";
    return false;
  }
  // The two or four pad bits must be zero, so a payload that differs only in them is refused.
  if ((bits & ((1u << held) - 1)) != 0) {
    error = "bad character " + Quote(text.back()) + " at its end";
    return false;
  }
  return true;
}

class EntryReader {
 public:
  explicit EntryReader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }

  // The first integer of an entry, split into its distance and class.
  // False when it is cut short or too large; error says which.
  bool Entry(std::uint64_t& distance, unsigned& keyClass, std::string& error) {
    std::uint8_t byte = 0;
    if (!Next(byte, error)) return false;
    // The first byte gives the class from bits 0-1 and the distance's start from bits 2-6. Rest
    // then adds further bytes from distance bit 5 on, as PutEntry wrote them.
    keyClass = byte & ((1u << kClassBits) - 1);
    distance = (byte & 0x7f) >> kClassBits;
    return Rest(byte, distance, 7 - kClassBits, error);
  }
  bool Integer(std::uint64_t& value, std::string& error) {
    std::uint8_t byte = 0;
    if (!Next(byte, error)) return false;
    value = byte & 0x7f;
    return Rest(byte, value, 7, error);
  }

 private:
  bool Next(std::uint8_t& byte, std::string& error) {
    if (AtEnd()) {
      error = "truncated: it ends inside a press";
      return false;
    }
    byte = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Rest(std::uint8_t byte, std::uint64_t& value, int shift, std::string& error) {
    while ((byte & 0x80) != 0) {
      if (!Next(byte, error)) return false;
      const std::uint64_t part = byte & 0x7f;
      // A part is taken only if all its bits land below bit 64; at shift 61, for example, only
      // parts below 8 fit. Any byte at shift 64 or more is refused, even a zero one.
      if (shift >= 64 || (part >> (64 - shift)) != 0) {
        error = "a number too large for a check point";
        return false;
      }
      value |= part << shift;
      shift += 7;
    }
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool KeyOfCode(std::uint64_t code, ReplayPress& press) {
  if (code == kCodeQuit) {
    press.quit = true;
    return true;
  }
  if (code == kCodeBreak) {
    press.key = PcKey::Break();
    return true;
  }
  if (code < kCodeExtended) {
    press.key = PcKey::Character(static_cast<char>(code));
  } else if (code <= kLargestCode) {
    press.key = PcKey::Extended(static_cast<std::uint8_t>(code - kCodeExtended));
  } else {
    return false;
  }
  // A key whose KeyName comes back empty is refused, so Unpack reports its code as unknown.
  char buffer[2];
  return !platform::KeyName(press.key, buffer).empty();
}

bool Unpack(std::string_view bytes, GamePresses& game, std::string& error) {
  EntryReader reader(bytes);
  std::uint64_t checkPoint = 0;
  for (int entry = 1; !reader.AtEnd(); ++entry) {
    const std::string where = "press " + std::to_string(entry) + ": ";
    std::uint64_t distance = 0;
    unsigned keyClass = 0;
    std::uint64_t code = 0;
    if (!reader.Entry(distance, keyClass, error) ||
        (keyClass == kClassOther && !reader.Integer(code, error))) {
      error = where + error;
      return false;
    }
    // Checked before adding, so the running check point cannot wrap past UINT64_MAX.
    if (distance > UINT64_MAX - checkPoint) {
      error = where + "a check point too large";
      return false;
    }
    checkPoint += distance;
    // Only the first entry can reach 0 here, with distance 0. A later zero distance repeats the
    // previous check point and passes.
    if (checkPoint == 0) {
      error = where + "check points start at 1";
      return false;
    }
    // A played-to entry must be last: it ends reading and sets playedTo, which otherwise follows
    // the latest press.
    if (keyClass == kClassOther && code == kCodePlayedTo) {
      if (!reader.AtEnd()) {
        error = where + "the end of play is not the last entry";
        return false;
      }
      game.playedTo = checkPoint;
      break;
    }
    ReplayPress press{checkPoint, {}};
    constexpr PcKey kClassKeys[] = {PcKey::Function(10), PcKey::Up(), PcKey::Down()};
    if (keyClass != kClassOther) {
      press.key = kClassKeys[keyClass];
    } else if (!KeyOfCode(code, press)) {
      error = where + "unknown key code " + std::to_string(code);
      return false;
    }
    game.presses.push_back(press);
    game.playedTo = checkPoint;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != start[i]) return false;
  }
  return true;
}

std::size_t SchemeLength(std::string_view text) {
  if (StartsWithNoCase(text, "http://")) return 7;
  if (StartsWithNoCase(text, "https://")) return 8;
  return 0;
}

// The part after "g=", or false with error.
bool PayloadOf(std::string_view link, std::string_view& payload, std::string& error) {
  // A full address keeps only its fragment, from the '#' on; without one it holds no game.
  if (SchemeLength(link) != 0) {
    const std::size_t hash = link.find('#');
    link = hash == std::string_view::npos ? std::string_view{} : link.substr(hash);
  }
  if (link.starts_with("#")) {
    link.remove_prefix(1);
  }
  if (!link.starts_with("g=")) {
    error = "no game in it: a link holds one after \"#g=\"";
    return false;
  }
  payload = link.substr(2);
  return true;
}

// Characters of an address: letters, digits and the marks a URL may hold
// outside a fragment.
bool UrlCharacter(char c) {
  constexpr std::string_view kMarks = "-._~:/?[]@!$&'()*+,;=%";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kMarks.find(c) != std::string_view::npos;
}

}  // namespace

std::string LinkPayload(const GamePresses& game) {
  std::string bytes;
  bytes.reserve(game.presses.size() * 3 + 12);
  std::uint64_t previous = 0;
  for (const ReplayPress& press : game.presses) {
    const unsigned keyClass = ClassOf(press);
    // Distances are taken from the previous press, with the first from 0, so the presses must be
    // in check point order.
    PutEntry(bytes, press.checkPoint - previous, keyClass);
    if (keyClass == kClassOther) {
      PutVarint(bytes, CodeOf(press));
    }
    previous = press.checkPoint;
  }
  // A played-to entry is written only when the game ran past its last press, as class 3 with code
  // 2.
  if (game.playedTo > previous) {
    PutEntry(bytes, game.playedTo - previous, kClassOther);
    PutVarint(bytes, kCodePlayedTo);
  }
  return kFormatTag + Base64Url(bytes);
}

bool IsLink(std::string_view text) {
  return text.starts_with("g=") || text.starts_with("#g=") || SchemeLength(text) != 0;
}

bool ReadLink(std::string_view link, GamePresses& game, std::string& error) {
  // game is emptied first and again on any failure, so a failed read leaves no partial presses.
  game = {};
  std::string_view payload;
  if (!PayloadOf(link, payload, error)) {
    return false;
  }
  if (payload.empty()) {
    error = "no format tag after \"g=\"";
    return false;
  }
  // Only format '1' is read; any other tag is refused, not guessed at.
  if (payload.front() != kFormatTag) {
    error = "unknown format tag " + Quote(payload.front()) + " (this version reads format " +
            kFormatTag + ")";
    return false;
  }
  std::string bytes;
  if (!FromBase64Url(payload.substr(1), bytes, error) || !Unpack(bytes, game, error)) {
    game = {};
    return false;
  }
  return true;
}

bool IsSiteAddress(std::string_view site) {
  constexpr std::size_t kLongest = 2048;
  const std::size_t scheme = SchemeLength(site);
  if (scheme == 0 || site.size() > kLongest || site.size() == scheme) {
    return false;
  }
  const char host = site[scheme];  // a name, a number, or "[" for IPv6
  if (!((host >= 'a' && host <= 'z') || (host >= 'A' && host <= 'Z') ||
        (host >= '0' && host <= '9') || host == '[')) {
    return false;
  }
  // The scheme passes this check too, since ':' and '/' are among the marks. '#' and spaces are
  // not, so an address with a fragment or a space is refused.
  for (const char c : site) {
    if (!UrlCharacter(c)) return false;
  }
  return true;
}

}  // namespace kelvomar::recording

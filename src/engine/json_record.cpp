/*
 * Parses outside text into a Tree and converts the math types to and from it, reporting problems
 * as a path and a message. Parse checks the byte size, then scans the raw text for structural
 * limits, and only then lets the library build the tree, turning its exceptions into one report
 * entry. The value readers find members by name and fill them in place, leaving what is missing,
 * null or of the wrong type as it was. ReadContext carries the path through them, and the key,
 * index and quoting helpers shape how it looks in messages.
 */
#include "engine/json_record.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/charconv.h"

namespace Engine::Json {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

const Tree* FindMember(const Tree& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // Two passes, so an exact match wins even when it comes later: in {"X":1,"x":2} the key x
    // finds 2.
    for (const auto& [name, value] : object.items())
        if (name == key) return &value;
    for (const auto& [name, value] : object.items())
        if (EqualsIgnoreCase(name, key)) return &value;
    return nullptr;
}

std::string KindName(const Tree& value) {
    switch (value.type()) {
        case Tree::value_t::null:
            return "null";
        case Tree::value_t::boolean:
            return "boolean";
        case Tree::value_t::number_integer:
        case Tree::value_t::number_unsigned:
            return "integer";
        case Tree::value_t::number_float:
            return "number";
        case Tree::value_t::string:
            return "string";
        case Tree::value_t::array:
            return "array";
        case Tree::value_t::object:
            return "object";
        default:
            return "value";
    }
}

namespace {
bool IsPlainIdentifier(std::string_view key) {
    // A leading digit or an empty key needs the bracket form, so a1 becomes .a1 but 1a becomes
    // ["1a"].
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}
}  // namespace

void AppendKey(std::string& path, std::string_view key) {
    if (IsPlainIdentifier(key) && key.size() <= 64) {
        path += '.';
        path += key;
    } else if (key.size() <= 64) {
        path += '[';
        // dump escapes quotes and control characters. The replace handler swaps invalid UTF-8 for
        // a replacement character, where the default one would throw.
        path += Tree(std::string(key)).dump(-1, ' ', false, Tree::error_handler_t::replace);
        path += ']';
    } else {
        // A path is for people: a huge key is shown cut.
        path += '[';
        path += QuoteForMessage(key);
        path += ']';
    }
}

void AppendIndex(std::string& path, std::size_t index) {
    path += '[';
    path += std::to_string(index);
    path += ']';
}

std::string PathWithKey(const std::string& path, std::string_view key) {
    std::string out = path;
    AppendKey(out, key);
    return out;
}

std::string PathWithIndex(const std::string& path, std::size_t index) {
    std::string out = path;
    AppendIndex(out, index);
    return out;
}

std::string QuoteForMessage(std::string_view text, std::size_t maxLength) {
    if (text.size() <= maxLength) return "\"" + std::string(text) + "\"";
    // Cut on a character boundary so the message stays valid UTF-8.
    std::size_t cut = maxLength;
    // Bytes of the form 10xxxxxx continue a character. With a three-byte character at 63 to 65 and
    // a limit of 64, the cut moves back to 63 and leaves that character out whole. text[cut]
    // exists because the text is longer than maxLength.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "\"… (" + std::to_string(text.size()) +
           " characters)";
}

void ReadContext::Expected(std::string_view what, const Tree& found) {
    // Leaves before the message is built, so reading without a report costs no string work here.
    if (!m_report) return;
    m_report->Add(m_path, "expected " + std::string(what) + ", found " + KindName(found));
}

void ReadContext::Fail(std::string message) {
    if (m_report) m_report->Add(m_path, std::move(message));
}

bool IsWholeNumber(double value) {
    // The finite test is needed because trunc of infinity equals infinity and would pass.
    return std::isfinite(value) && std::trunc(value) == value;
}

Tree FloatToTree(float value) {
    // The shortest text that reads back to this float, so 1.2f is written as 1.2
    // rather than as the double 1.2000000476837158.
    char buffer[64];
    auto [end, err] = Engine::ToChars(buffer, buffer + sizeof(buffer), value);
    if (err != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

namespace {
template <class F>
void ReadNamedMember(const Tree& t, const char* name, F& field, ReadContext& ctx) {
    // Absent and null members both skip the read, which keeps the rule that Read gets a non-null
    // tree. F comes from the field, so Vector2Int goes through the integer reader and refuses 1.5.
    if (const Tree* m = FindMember(t, name); m && !m->is_null())
        ctx.AtKey(name, [&] { Value<F>::Read(*m, field, ctx); });
}
}  // namespace

void Value<Vector2Int>::Read(const Tree& t, Vector2Int& v, ReadContext& ctx) {
    // Reading {"x":5} into (1, 2) gives (5, 2); a tree that is no object is reported and changes
    // nothing.
    if (!t.is_object()) return ctx.Expected("object", t);
    ReadNamedMember(t, "x", v.x, ctx);
    ReadNamedMember(t, "y", v.y, ctx);
}

Tree Value<Vector2>::Write(const Vector2& v) {
    // A brace list of pairs that each start with a string becomes an object in this library, not
    // an array.
    return Tree{{"x", FloatToTree(v.x)}, {"y", FloatToTree(v.y)}};
}
void Value<Vector2>::Read(const Tree& t, Vector2& v, ReadContext& ctx) {
    if (!t.is_object()) return ctx.Expected("object", t);
    ReadNamedMember(t, "x", v.x, ctx);
    ReadNamedMember(t, "y", v.y, ctx);
}

Tree Value<Vector3>::Write(const Vector3& v) {
    return Tree{{"x", FloatToTree(v.x)}, {"y", FloatToTree(v.y)}, {"z", FloatToTree(v.z)}};
}
void Value<Vector3>::Read(const Tree& t, Vector3& v, ReadContext& ctx) {
    if (!t.is_object()) return ctx.Expected("object", t);
    ReadNamedMember(t, "x", v.x, ctx);
    ReadNamedMember(t, "y", v.y, ctx);
    ReadNamedMember(t, "z", v.z, ctx);
}

Tree Value<Color>::Write(const Color& v) {
    return Tree{{"r", FloatToTree(v.r)},
                {"g", FloatToTree(v.g)},
                {"b", FloatToTree(v.b)},
                {"a", FloatToTree(v.a)}};
}
void Value<Color>::Read(const Tree& t, Color& v, ReadContext& ctx) {
    if (!t.is_object()) return ctx.Expected("object", t);
    ReadNamedMember(t, "r", v.r, ctx);
    ReadNamedMember(t, "g", v.g, ctx);
    ReadNamedMember(t, "b", v.b, ctx);
    ReadNamedMember(t, "a", v.a, ctx);
}

namespace {
// "line L, column C" of byte `at`, both counted from 1.
std::string PositionOf(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the text first breaks a structural limit: nesting deeper than maxDepth, or
// an object with more than maxMembers keys (the ordered object finds keys by a
// linear search, so a huge object would take quadratic time to build). Strings are
// skipped, so brackets and colons inside them do not count.
struct LimitBreak {
    std::size_t at = std::string_view::npos;
    bool tooDeep = false;
};
LimitBreak FindLimitBreak(std::string_view text, const ParseLimits& limits) {
    std::vector<std::size_t> members;  // per open container; only objects count keys
    std::vector<bool> isObject;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested before the push: with maxDepth 64, 64 containers may be open at once and the
            // 65th opening bracket is the break.
            if (static_cast<int>(members.size()) >= limits.maxDepth) return {i, true};
            members.push_back(0);
            isObject.push_back(c == '{');
        } else if (c == ']' || c == '}') {
            // A closing bracket with nothing open is passed over here; the parser reports it as
            // malformed.
            if (!members.empty()) {
                members.pop_back();
                isObject.pop_back();
            }
        } else if (c == ':' && !isObject.empty() && isObject.back()) {
            // In well-formed text each key has one colon outside strings, so counting colons
            // counts keys without parsing them. With maxMembers 4096 the 4097th is the break.
            if (++members.back() > limits.maxMembers) return {i, false};
        }
    }
    return {};
}

// `message` with every single-quoted part longer than 64 characters cut.
std::string CutQuotedTokens(const std::string& message) {
    std::string out;
    std::size_t at = 0;
    while (at < message.size()) {
        const auto open = message.find('\'', at);
        const auto close = open == std::string::npos ? open : message.find('\'', open + 1);
        if (close == std::string::npos) {
            out += message.substr(at);
            break;
        }
        std::string token = message.substr(open + 1, close - open - 1);
        out += message.substr(at, open - at);
        if (token.size() > 64) {
            // The same cut as QuoteForMessage, in the parser's own quotes.
            std::string quoted = QuoteForMessage(token);
            const auto end = quoted.find("\"…");
            // Takes the text between the double quotes and puts single ones around it: a
            // 100-letter token becomes its first 64 letters in single quotes, then … (100
            // characters).
            token = quoted.substr(1, end - 1) + "'" + quoted.substr(end + 1);
            out += "'" + token;
        } else {
            out += "'" + token + "'";
        }
        at = close + 1;
    }
    return out;
}
}  // namespace

std::optional<Tree> Parse(std::string_view text, ReadReport* report, ParseLimits limits) {
    // The size comes first because it bounds the work of the scan below.
    if (text.size() > limits.maxBytes) {
        if (report)
            report->Add("$", "JSON text of " + std::to_string(text.size()) +
                                 " bytes is larger than the limit of " +
                                 std::to_string(limits.maxBytes) + " bytes");
        return std::nullopt;
    }
    // Runs before any tree exists, so text that is too deep does not reach the parser.
    if (const auto broken = FindLimitBreak(text, limits); broken.at != std::string_view::npos) {
        if (report && broken.tooDeep)
            report->Add("$", "JSON nested deeper than " + std::to_string(limits.maxDepth) +
                                 " arrays and objects at " + PositionOf(text, broken.at));
        else if (report)
            report->Add("$", "JSON object with more than " + std::to_string(limits.maxMembers) +
                                 " keys at " + PositionOf(text, broken.at));
        return std::nullopt;
    }
    // Blank text is a null tree and not an error, so FromJson returns nullopt for it with nothing
    // reported.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Tree();
    try {
        return Tree::parse(text.begin(), text.end());
    } catch (const Tree::exception& e) {
        if (report) {
            // nlohmann's messages open with an internal id in brackets; keep the rest,
            // which says the line and column where the text went wrong.
            std::string what = e.what();
            // Removes a prefix such as [json.exception.parse_error.101] with the space after it; a
            // message without one is kept whole.
            if (auto close = what.find("] "); close != std::string::npos)
                what = what.substr(close + 2);
            // They also quote what they read ('<token>'), which may be a huge string.
            what = CutQuotedTokens(what);
            // A quote inside a token ends it early above; the whole stays short anyway.
            if (what.size() > 300) {
                std::size_t cut = 300;
                // Same step back as in QuoteForMessage, so the cut does not split a character.
                while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80)
                    --cut;
                what = what.substr(0, cut) + "…";
            }
            report->Add("$", "malformed JSON: " + what);
        }
        return std::nullopt;
    }
}

}  // namespace Engine::Json

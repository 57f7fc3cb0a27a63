#pragma once
// JSON records: plain data types with a declared JSON shape.
//
// Declaring a record. Give the type a static `DescribeJson` that lists its members:
//
//     struct GridSize {
//         int x = 0;
//         int y = 0;
//         static void DescribeJson(Engine::Json::Shape<GridSize>& s) {
//             s.Field("x", &GridSize::x).Field("y", &GridSize::y);
//         }
//     };
//
//     class Wallet {
//     public:
//         int coins = 0;                                   // a field
//         int GetGems() const;  void SetGems(int);         // a property
//         Limits& GetLimits();                             // a record filled in place
//         static void DescribeJson(Engine::Json::Shape<Wallet>& s) {
//             s.Field("coins", &Wallet::coins);
//             s.Property("gems", &Wallet::GetGems, &Wallet::SetGems);
//             s.Property("limits", &Wallet::GetLimits);
//         }
//     };
//
// Rules, the same for every record:
// - Writing emits the fields in declared order, then the properties in declared
//   order, whatever order the calls to Field and Property were made in. A property
//   without a setter is written but never read, unless its getter returns a
//   non-const reference: then reading fills that object in place.
// - Reading applies the object's keys in text order. A key picks the member whose
//   name matches it exactly, otherwise the first member whose name matches it
//   ignoring letter case; unknown keys are ignored; absent keys and `null` values
//   keep the member's current value (its default on a fresh record).
// - A value of the wrong JSON type keeps the member's value and is reported to the
//   optional ReadReport with its JSON path ("$.objectives[2].Amount") and what was
//   expected. Nothing throws.
//
// Member types: bool, integers, float and double (floats are written with the
// shortest text that reads back to the same float), std::string, enums (as their
// numbers), records, std::vector, std::optional (absent or null is nullopt, written
// as null), Engine::OrderedMap with string, integer or enum keys (insertion order
// kept both ways), Engine::Vector2Int/Vector2/Vector3/Color. Other types join by
// specialising Engine::Json::Value<T> with Write and Read.
//
// Sections: Tree and reports - Value traits - Shape - entry points.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/ordered_map.h"

namespace Engine::Json {

// ---- Tree and reports ------------------------------------------------------------

using Tree = nlohmann::ordered_json;

struct Issue {
    std::string path;     // JSON path of the offending value, "$" for the whole text
    std::string message;  // what was expected, or what is wrong
};

// Collects the problems found while reading; reading itself never fails.
class ReadReport {
public:
    void Add(std::string path, std::string message) {
        m_issues.push_back({std::move(path), std::move(message)});
    }
    const std::vector<Issue>& Issues() const { return m_issues; }
    bool Empty() const { return m_issues.empty(); }

private:
    std::vector<Issue> m_issues;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The member of `object` named `key`: an exact match first, otherwise the first key
// that matches ignoring letter case; nullptr when none or when `object` is no object.
const Tree* FindMember(const Tree& object, std::string_view key);
// "integer", "string", "object"… for messages.
std::string KindName(const Tree& value);
// Appends ".key" (or ["key"] when the key is not a plain identifier) to a path.
std::string PathWithKey(const std::string& path, std::string_view key);
std::string PathWithIndex(const std::string& path, std::size_t index);
void AppendKey(std::string& path, std::string_view key);
void AppendIndex(std::string& path, std::size_t index);
// `text` in double quotes for a message, cut to `maxLength` characters ("…" and the
// full length follow a cut), so a huge value cannot flood a report or a log.
std::string QuoteForMessage(std::string_view text, std::size_t maxLength = 64);

// The position of a value being read; reports go to the optional ReadReport.
class ReadContext {
public:
    explicit ReadContext(ReadReport* report, std::string root = "$")
        : m_report(report), m_path(std::move(root)) {}

    bool Reporting() const { return m_report != nullptr; }
    const std::string& Path() const { return m_path; }
    // Reports "expected <what>, found <kind>" at the current path.
    void Expected(std::string_view what, const Tree& found);
    void Fail(std::string message);

    // Runs `body` one level deeper (a key or an index), restoring the path after.
    // The path grows and shrinks in place, so deep values cost no copies of it.
    template <class F>
    void AtKey(std::string_view key, F&& body) {
        if (!m_report) return body();
        const std::size_t length = m_path.size();
        AppendKey(m_path, key);
        body();
        m_path.resize(length);
    }
    template <class F>
    void AtIndex(std::size_t index, F&& body) {
        if (!m_report) return body();
        const std::size_t length = m_path.size();
        AppendIndex(m_path, index);
        body();
        m_path.resize(length);
    }

private:
    ReadReport* m_report;
    std::string m_path;
};

// ---- Value traits ----------------------------------------------------------------

template <class T>
class Shape;

template <class T>
concept Record = requires(Shape<T>& shape) {
    T::DescribeJson(shape);
};

// Write(value) -> Tree and Read(tree, value&, context); Read is only called with a
// non-null tree.
template <class T, class Enable = void>
struct Value;

Tree FloatToTree(float value);
// Whether a double holds a whole number (so that 3.0 reads as the integer 3).
bool IsWholeNumber(double value);

template <>
struct Value<bool> {
    static Tree Write(bool v) { return v; }
    static void Read(const Tree& t, bool& v, ReadContext& ctx) {
        if (t.is_boolean())
            v = t.get<bool>();
        else
            ctx.Expected("boolean", t);
    }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Tree Write(T v) { return v; }
    static void Read(const Tree& t, T& v, ReadContext& ctx) {
        long double n = 0;
        if (t.is_number_integer() || t.is_number_unsigned()) {
            if (t.is_number_unsigned())
                n = static_cast<long double>(t.get<std::uint64_t>());
            else
                n = static_cast<long double>(t.get<std::int64_t>());
        } else if (t.is_number_float() && IsWholeNumber(t.get<double>())) {
            n = t.get<double>();  // 3.0 is an integer written by a tool that only knows floats
        } else {
            ctx.Expected("integer", t);
            return;
        }
        if (n < static_cast<long double>(std::numeric_limits<T>::min()) ||
            n > static_cast<long double>(std::numeric_limits<T>::max())) {
            ctx.Fail("integer out of range");
            return;
        }
        v = static_cast<T>(n);
    }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Tree Write(T v) {
        if constexpr (std::is_same_v<T, float>)
            return FloatToTree(v);
        else
            return static_cast<double>(v);
    }
    static void Read(const Tree& t, T& v, ReadContext& ctx) {
        if (!t.is_number()) return ctx.Expected("number", t);
        const double n = t.get<double>();
        // Out of range is refused, as for integers, rather than read as infinity.
        if (!std::isfinite(n) || std::fabs(n) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Fail("number out of range");
        v = static_cast<T>(n);
    }
};

template <>
struct Value<std::string> {
    static Tree Write(const std::string& v) { return v; }
    static void Read(const Tree& t, std::string& v, ReadContext& ctx) {
        if (t.is_string())
            v = t.get<std::string>();
        else
            ctx.Expected("string", t);
    }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static Tree Write(T v) { return static_cast<U>(v); }
    static void Read(const Tree& t, T& v, ReadContext& ctx) {
        if (!t.is_number()) return ctx.Expected("number", t);
        U n = static_cast<U>(v);
        Value<U>::Read(t, n, ctx);
        v = static_cast<T>(n);
    }
};

template <class T>
struct Value<std::vector<T>> {
    static Tree Write(const std::vector<T>& list) {
        Tree out = Tree::array();
        for (const auto& item : list)
            out.push_back(Value<T>::Write(item));
        return out;
    }
    static void Read(const Tree& t, std::vector<T>& list, ReadContext& ctx) {
        if (!t.is_array()) return ctx.Expected("array", t);
        list.clear();
        list.reserve(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            T item{};
            if (!t[i].is_null()) ctx.AtIndex(i, [&] { Value<T>::Read(t[i], item, ctx); });
            list.push_back(std::move(item));
        }
    }
};

template <class T>
struct Value<std::optional<T>> {
    static Tree Write(const std::optional<T>& v) { return v ? Value<T>::Write(*v) : Tree(); }
    static void Read(const Tree& t, std::optional<T>& v, ReadContext& ctx) {
        if (!v) v.emplace();
        Value<T>::Read(t, *v, ctx);
    }
};

// Map keys travel as JSON object keys, so they are text.
template <class K>
struct MapKey;
template <>
struct MapKey<std::string> {
    static std::string Write(const std::string& k) { return k; }
    static bool Read(const std::string& text, std::string& k) {
        k = text;
        return true;
    }
};
template <class K>
requires(std::is_integral_v<K> || std::is_enum_v<K>) struct MapKey<K> {
    static std::string Write(K k) {
        if constexpr (std::is_enum_v<K>)
            return std::to_string(static_cast<std::int64_t>(k));
        else
            return std::to_string(k);
    }
    static bool Read(const std::string& text, K& k) {
        std::int64_t n = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (err != std::errc() || end != text.data() + text.size()) return false;
        k = static_cast<K>(n);
        return true;
    }
};

template <class K, class V>
struct Value<OrderedMap<K, V>> {
    static Tree Write(const OrderedMap<K, V>& map) {
        Tree out = Tree::object();
        for (const auto& [k, v] : map)
            out[MapKey<K>::Write(k)] = Value<V>::Write(v);
        return out;
    }
    static void Read(const Tree& t, OrderedMap<K, V>& map, ReadContext& ctx) {
        if (!t.is_object()) return ctx.Expected("object", t);
        map.Clear();
        // Named references, not a structured binding: lambdas may not capture
        // bindings before clang 16, and clang-tidy parses this header too.
        for (const auto& entry : t.items()) {
            const std::string& text = entry.key();
            const Tree& item = entry.value();
            ctx.AtKey(text, [&] {
                K key{};
                if (!MapKey<K>::Read(text, key)) return ctx.Fail("key is not a number");
                V value{};
                if (!item.is_null()) Value<V>::Read(item, value, ctx);
                map.Set(key, std::move(value));
            });
        }
    }
};

// ---- Shape -----------------------------------------------------------------------

// While one is alive on this thread, records are written and read with their fields
// alone, as the engine's JSON utility does: properties are neither written nor read.
class FieldsOnlyScope {
public:
    FieldsOnlyScope() { ++Depth(); }
    ~FieldsOnlyScope() { --Depth(); }
    FieldsOnlyScope(const FieldsOnlyScope&) = delete;
    FieldsOnlyScope& operator=(const FieldsOnlyScope&) = delete;
    static bool Active() { return Depth() > 0; }

private:
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
};

// The declared members of one record type, built once by ShapeOf<T>().
template <class T>
class Shape {
public:
    struct Member {
        std::string name;
        std::function<void(const T&, Tree&)> write;
        std::function<void(T&, const Tree&, ReadContext&)> read;  // empty: write-only
        bool property = false;  // declared with Property (left out by FieldsOnlyScope)
    };

    template <class V>
    Shape& Field(std::string name, V T::*member) {
        m_fields.push_back(
            {std::move(name),
             [member](const T& obj, Tree& out) { out = Value<V>::Write(obj.*member); },
             [member](T& obj, const Tree& in, ReadContext& ctx) {
                 Value<V>::Read(in, obj.*member, ctx);
             }});
        return *this;
    }

    // A getter and a setter (member functions or callables taking the record).
    template <class Get, class Set>
    Shape& Property(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        m_properties.push_back(
            {std::move(name),
             [get](const T& obj, Tree& out) { out = Value<V>::Write(std::invoke(get, obj)); },
             [get, set](T& obj, const Tree& in, ReadContext& ctx) {
                 V value = std::invoke(get, std::as_const(obj));
                 Value<V>::Read(in, value, ctx);
                 std::invoke(set, obj, std::move(value));
             }});
        return *this;
    }

    // A getter alone: read-only, or filled in place when it returns a non-const
    // reference.
    template <class Get>
    Shape& Property(std::string name, Get get) {
        if constexpr (std::is_invocable_v<Get, const T&>) {
            using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
            m_properties.push_back(
                {std::move(name),
                 [get](const T& obj, Tree& out) { out = Value<V>::Write(std::invoke(get, obj)); },
                 {}});
        } else {
            using R = std::invoke_result_t<Get, T&>;
            static_assert(
                std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>>,
                "a non-const getter must return a reference to fill in place");
            using V = std::decay_t<R>;
            m_properties.push_back({std::move(name),
                                    [get](const T& obj, Tree& out) {
                                        // Writing does not change the record; the getter is only
                                        // non-const so that reading can fill the object it returns.
                                        out =
                                            Value<V>::Write(std::invoke(get, const_cast<T&>(obj)));
                                    },
                                    [get](T& obj, const Tree& in, ReadContext& ctx) {
                                        Value<V>::Read(in, std::invoke(get, obj), ctx);
                                    }});
        }
        return *this;
    }

    // Fields first, then properties, each in declared order.
    const std::vector<Member>& Members() const { return m_members; }

    const Member* Find(std::string_view key) const {
        for (const auto& m : m_members)
            if (m.name == key) return &m;
        for (const auto& m : m_members)
            if (EqualsIgnoreCase(m.name, key)) return &m;
        return nullptr;
    }

    void Seal() {
        for (auto& m : m_properties)
            m.property = true;
        m_members = m_fields;
        m_members.insert(m_members.end(), m_properties.begin(), m_properties.end());
        m_fields.clear();
        m_properties.clear();
    }

private:
    std::vector<Member> m_fields;
    std::vector<Member> m_properties;
    std::vector<Member> m_members;
};

template <Record T>
const Shape<T>& ShapeOf() {
    static const Shape<T> shape = [] {
        Shape<T> s;
        T::DescribeJson(s);
        s.Seal();
        return s;
    }();
    return shape;
}

template <Record T>
struct Value<T> {
    static Tree Write(const T& obj) {
        Tree out = Tree::object();
        const bool fieldsOnly = FieldsOnlyScope::Active();
        for (const auto& m : ShapeOf<T>().Members())
            if (!fieldsOnly || !m.property) m.write(obj, out[m.name]);
        return out;
    }
    static void Read(const Tree& t, T& obj, ReadContext& ctx) {
        if (!t.is_object()) return ctx.Expected("object", t);
        const auto& shape = ShapeOf<T>();
        // Which key set each member, so that a member written twice in different
        // letter case is reported: readers that look keys up another way would
        // otherwise see a different value than this one kept.
        std::vector<std::pair<const typename Shape<T>::Member*, const std::string*>> seen;
        for (const auto& entry : t.items()) {
            const std::string& key = entry.key();
            const Tree& item = entry.value();
            const auto* member = shape.Find(key);
            if (!member || (member->property && FieldsOnlyScope::Active())) continue;
            if (ctx.Reporting()) {
                auto earlier = std::find_if(seen.begin(), seen.end(),
                                            [&](const auto& s) { return s.first == member; });
                if (earlier != seen.end())
                    ctx.AtKey(key, [&] {
                        ctx.Fail("key " + QuoteForMessage(key) + " repeats " +
                                 QuoteForMessage(*earlier->second) +
                                 " (keys match ignoring letter case); write it once");
                    });
                else
                    seen.emplace_back(member, &key);
            }
            if (!member->read || item.is_null()) continue;
            ctx.AtKey(key, [&] { member->read(obj, item, ctx); });
        }
    }
};

template <>
struct Value<Vector2Int> {
    static Tree Write(const Vector2Int& v) { return Tree{{"x", v.x}, {"y", v.y}}; }
    static void Read(const Tree& t, Vector2Int& v, ReadContext& ctx);
};
template <>
struct Value<Vector2> {
    static Tree Write(const Vector2& v);
    static void Read(const Tree& t, Vector2& v, ReadContext& ctx);
};
template <>
struct Value<Vector3> {
    static Tree Write(const Vector3& v);
    static void Read(const Tree& t, Vector3& v, ReadContext& ctx);
};
template <>
struct Value<Color> {
    static Tree Write(const Color& v);
    static void Read(const Tree& t, Color& v, ReadContext& ctx);
};

// ---- Entry points ----------------------------------------------------------------

// What Parse accepts: outside text larger or deeper than this is refused before a
// tree is built, so no reader recurses or allocates without bound.
struct ParseLimits {
    std::size_t maxBytes = 1u << 20;  // 1 MiB; the largest shipped document is ~20 KB
    int maxDepth = 64;                // arrays and objects inside each other
    std::size_t maxMembers = 4096;    // keys of one object
};
constexpr std::size_t kMaxTextBytes = ParseLimits{}.maxBytes;

// Parses text; malformed, too large or too deeply nested text gives nullopt and one
// issue at "$" saying what and where.
std::optional<Tree> Parse(std::string_view text, ReadReport* report = nullptr,
                          ParseLimits limits = {});

template <class T>
Tree ToTree(const T& value) {
    return Value<T>::Write(value);
}

// indent < 0 writes one line; otherwise pretty-printed with that many spaces.
template <class T>
std::string ToJson(const T& value, int indent = -1) {
    return ToTree(value).dump(indent);
}

// Reads `tree` into `into`, keeping what the tree does not mention.
template <class T>
void FromTree(const Tree& tree, T& into, ReadReport* report = nullptr, std::string rootPath = "$") {
    ReadContext ctx(report, std::move(rootPath));
    if (!tree.is_null()) Value<T>::Read(tree, into, ctx);
}

// A fresh T read from text; nullopt for empty text, "null" and malformed text.
template <class T>
std::optional<T> FromJson(std::string_view text, ReadReport* report = nullptr) {
    auto tree = Parse(text, report);
    if (!tree || tree->is_null()) return std::nullopt;
    T value{};
    FromTree(*tree, value, report);
    return value;
}

}  // namespace Engine::Json

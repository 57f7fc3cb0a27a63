// A structure-aware mutator for JSON inputs (libFuzzer's custom mutator). It parses
// the input, changes one value of the tree in a way readers of outside JSON get
// wrong, and writes it back; input that is no JSON gets libFuzzer's own byte
// mutations. The changes:
//   - a key written again in other letter case, with a shorter or different value
//   - numbers at the edges: 1e39, 1e308, 2^31, 2^63, -2^31 - 1, 2.7, 0, -1 ...
//   - deep nesting around a value (beyond the readers' limits, and just inside them)
//   - a value of the wrong type (string, bool, null, array, object)
//   - long strings, and byte mutations inside a string
//   - a member or element removed, or an element duplicated
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Tree = nlohmann::ordered_json;

// Every value of the tree, parents before children.
void Collect(Tree& node, std::vector<Tree*>& out) {
    out.push_back(&node);
    if (node.is_object() || node.is_array())
        for (auto& child : node)
            Collect(child, out);
}

std::string OtherCase(std::string key, std::mt19937& rng) {
    for (char& c : key)
        if (std::isalpha(static_cast<unsigned char>(c)) && (rng() & 1))
            c = static_cast<char>(std::isupper(static_cast<unsigned char>(c))
                                      ? std::tolower(static_cast<unsigned char>(c))
                                      : std::toupper(static_cast<unsigned char>(c)));
    return key;
}

Tree EdgeNumber(std::mt19937& rng) {
    switch (rng() % 16) {
        case 0:
            return 1e39;
        case 1:
            return 1e308;
        case 2:
            return -1e308;
        case 3:
            return 2147483648LL;
        case 4:
            return 2147483647;
        case 5:
            return -2147483649LL;
        case 6:
            return 9223372036854775807LL;
        case 7:
            return 18446744073709551615ULL;
        case 8:
            return 1789569707;
        case 9:
            return 4294967297LL;
        case 10:
            return 2.7;
        case 11:
            return 0;
        case 12:
            return -1;
        case 13:
            return 1e300;
        case 14:
            return 3.4028235e38;
        default:
            return static_cast<std::int64_t>(rng()) - 2147483648LL;
    }
}

Tree WrongType(const Tree& node, std::mt19937& rng) {
    switch (rng() % 6) {
        case 0:
            return node.is_string() ? Tree(17) : Tree("text");
        case 1:
            return !node.is_boolean();
        case 2:
            return nullptr;
        case 3:
            return Tree::array({node});
        case 4:
            return Tree::object({{"x", node}});
        default:
            return node.is_number() ? Tree("12") : Tree(12);
    }
}

// Whether the text nests arrays and objects deeper than `limit` (the tree walks
// below recurse, so such inputs get byte mutations only).
bool NestsDeeperThan(const std::uint8_t* data, std::size_t size, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    if (NestsDeeperThan(data, size, 200)) return LLVMFuzzerMutate(data, size, maxSize);
    Tree root = Tree::parse(data, data + size, nullptr, false);
    // One in eight times, or for text that is no JSON, mutate the bytes instead.
    if (root.is_discarded() || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);

    std::vector<Tree*> nodes;
    Collect(root, nodes);
    Tree& node = *nodes[rng() % nodes.size()];
    std::string deep;  // nesting written as text: a tree that deep cannot be built safely
    switch (rng() % 9) {
        case 0: {  // a key again in other letter case
            if (!node.is_object() || node.empty()) return LLVMFuzzerMutate(data, size, maxSize);
            auto it = node.begin();
            std::advance(it, rng() % node.size());
            Tree value = *it;
            if (value.is_array() && !value.empty() && (rng() & 1))
                value.erase(value.size() - 1);
            else if (rng() % 3 == 0)
                value = EdgeNumber(rng);
            node[OtherCase(it.key(), rng)] = value;
            break;
        }
        case 1:
            node = EdgeNumber(rng);
            break;
        case 2: {
            std::size_t depth = (rng() & 1) ? 60 + rng() % 10 : 100 + rng() % 60000;
            const bool objects = rng() & 1;
            // Only as deep as still fits the length limit: past it the text is thrown
            // away, and the run spent on it would be lost.
            const std::size_t step = objects ? 13 : 2;
            const std::size_t room = maxSize > size + 64 ? (maxSize - size - 64) / step : 0;
            depth = std::min(depth, room);
            std::string open, close;
            for (std::size_t i = 0; i < depth; ++i) {
                open += objects ? "{\"ItemData\":" : "[";
                close += objects ? "}" : "]";
            }
            deep = open + node.dump() + close;
            node = "\x01WOBBLE_DEEP\x01";
            break;
        }
        case 3:
            node = WrongType(node, rng);
            break;
        case 4:
            node = std::string(1 + rng() % (maxSize > 64 ? maxSize / 2 : 32), "RGBYQ_1"[rng() % 7]);
            break;
        case 5: {
            if (!node.is_string()) return LLVMFuzzerMutate(data, size, maxSize);
            std::string text = node.get<std::string>();
            text.resize(text.size() + 8);
            text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()),
                                         text.size() - 8, text.size()));
            node = std::string(text);
            break;
        }
        case 6:
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, rng() % node.size());
                node.erase(it);
            } else if (node.is_array() && !node.empty()) {
                node.erase(rng() % node.size());
            } else {
                node = nullptr;
            }
            break;
        case 7:
            if (node.is_array() && !node.empty()) {
                Tree copy = node[rng() % node.size()];
                node.push_back(copy);
            } else {
                node = Tree::array({node, node});
            }
            break;
        default: {  // a subtree copied over another one
            Tree copy = *nodes[rng() % nodes.size()];
            node = copy;
            break;
        }
    }
    std::string text = root.dump(-1, ' ', false, Tree::error_handler_t::replace);
    if (!deep.empty()) {
        const std::string marker = Tree("\x01WOBBLE_DEEP\x01").dump();
        if (auto at = text.find(marker); at != std::string::npos)
            text.replace(at, marker.size(), deep);
    }
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

#include "engine/object.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/runtime.h"

namespace Engine {
namespace {
struct LiveTable {
    std::unordered_map<int, Object*> objects;
    // One bit per id ever handed out, set while its object lives: weak handles ask
    // "alive?" far more often than objects come and go, and ids are never reused.
    std::vector<std::uint64_t> aliveBits;
    int nextId = 1;

    void SetAlive(int id, bool alive) {
        auto word = static_cast<std::size_t>(id) >> 6;
        if (word >= aliveBits.size()) aliveBits.resize(word + 1 + aliveBits.size() / 2, 0);
        std::uint64_t bit = std::uint64_t{1} << (id & 63);
        aliveBits[word] = alive ? aliveBits[word] | bit : aliveBits[word] & ~bit;
    }
    bool IsAlive(int id) const {
        auto word = static_cast<std::size_t>(id) >> 6;
        return id > 0 && word < aliveBits.size() && (aliveBits[word] >> (id & 63) & 1);
    }
};
LiveTable& Live() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static LiveTable& t = *new LiveTable;
    return t;
}
}  // namespace

Object::Object() : m_instanceId(Live().nextId++) {
    Live().objects.emplace(m_instanceId, this);
    Live().SetAlive(m_instanceId, true);
}
Object::~Object() {
    Live().objects.erase(m_instanceId);
    Live().SetAlive(m_instanceId, false);
}

bool Object::IsAlive(int instanceId) {
    return Live().IsAlive(instanceId);
}

Object* Object::FindByInstanceID(int instanceId) {
    auto it = Live().objects.find(instanceId);
    return it == Live().objects.end() ? nullptr : it->second;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    Runtime::QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    obj->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* obj) {
    Runtime::MakePersistent(obj);
}

}  // namespace Engine

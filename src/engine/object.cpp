#include "engine/object.h"

#include <unordered_map>

#include "engine/runtime.h"

namespace Engine {
namespace {
struct LiveTable {
    std::unordered_map<int, Object*> objects;
    int nextId = 1;
};
LiveTable& Live() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static LiveTable& t = *new LiveTable;
    return t;
}
}  // namespace

Object::Object() : m_instanceId(Live().nextId++) {
    Live().objects.emplace(m_instanceId, this);
}
Object::~Object() {
    Live().objects.erase(m_instanceId);
}

bool Object::IsAlive(int instanceId) {
    return Live().objects.count(instanceId) != 0;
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

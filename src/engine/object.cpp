#include "engine/object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime.h"

namespace Engine {
namespace {
// Live objects by id, in pages of consecutive ids. Ids only increase and objects
// are made in runs (a template's whole tree at once), so a page holds neighbours;
// it is freed once every id in it has been handed out and its objects are gone.
// A node-per-object hash map cost several times more (a busy board keeps some
// twenty thousand objects, most of them parked in pools).
class ObjectPages {
public:
    static constexpr std::size_t kPageSize = 256;

    void Add(int id, Object* obj) {
        const auto [page, slot] = Split(id);
        if (page >= m_pages.size()) m_pages.resize(page + 1 + m_pages.size() / 2);
        if (!m_pages[page]) m_pages[page] = std::make_unique<Page>();
        m_pages[page]->slots[slot] = obj;
        ++m_pages[page]->live;
        ++m_live;
    }
    // `nextId`: the next id to be handed out (a page still being filled is kept).
    void Remove(int id, int nextId) {
        const auto [page, slot] = Split(id);
        if (page >= m_pages.size() || !m_pages[page]) return;
        Page& p = *m_pages[page];
        if (!p.slots[slot]) return;
        p.slots[slot] = nullptr;
        --m_live;
        const auto lastIdOfPage = (page + 1) * kPageSize - 1;
        if (--p.live == 0 && static_cast<std::size_t>(nextId) > lastIdOfPage) m_pages[page].reset();
    }
    Object* Find(int id) const {
        if (id <= 0) return nullptr;
        const auto [page, slot] = Split(id);
        return page < m_pages.size() && m_pages[page] ? m_pages[page]->slots[slot] : nullptr;
    }
    std::size_t live() const { return m_live; }

private:
    struct Page {
        std::array<Object*, kPageSize> slots{};
        std::size_t live = 0;
    };
    static std::pair<std::size_t, std::size_t> Split(int id) {
        const auto i = static_cast<std::size_t>(id);
        return {i / kPageSize, i % kPageSize};
    }
    std::vector<std::unique_ptr<Page>> m_pages;
    std::size_t m_live = 0;
};

struct LiveTable {
    ObjectPages objects;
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
    Live().objects.Add(m_instanceId, this);
    Live().SetAlive(m_instanceId, true);
}
Object::~Object() {
    Live().objects.Remove(m_instanceId, Live().nextId);
    Live().SetAlive(m_instanceId, false);
}

bool Object::IsAlive(int instanceId) {
    return Live().IsAlive(instanceId);
}

std::size_t Object::LiveCount() {
    return Live().objects.live();
}

Object* Object::FindByInstanceID(int instanceId) {
    return Live().objects.Find(instanceId);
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

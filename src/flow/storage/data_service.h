#pragma once
// IDataService: typed key-value storage over one store, plain or encrypted. Objects
// travel as their JSON text through the service's IJsonService.

#include <functional>
#include <string>
#include <utility>

#include "flow/storage/json_service.h"

namespace Tavo {

class IDataService {
public:
    virtual ~IDataService() = default;

    // Stores an integer.
    virtual void SetInt(const std::string& key, int value) = 0;
    // Stores a flag (as the integer 1 or 0).
    virtual void SetBool(const std::string& key, bool value) = 0;
    // Stores a float.
    virtual void SetFloat(const std::string& key, float value) = 0;
    // Stores a text.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Stores an object as its JSON text.
    template <class T>
    void SetObject(const std::string& key, const T& value) {
        SetObjectText(key, JsonService().ToJson(value));
    }
    // Reads an integer, or the default when absent.
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    // Reads a flag, or the default when absent.
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    // Reads a float, or the default when absent.
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    // Reads a text, or the default when absent.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    // Reads and parses an object, or the default when absent, empty or "null". A value
    // that cannot be decoded or parsed raises its error to the caller.
    template <class T>
    T GetObject(const std::string& key, T defaultValue) {
        std::string text = GetObjectText(key);
        if (text.empty()) return defaultValue;
        auto parsed = JsonService().template FromJson<T>(text);
        return parsed ? std::move(*parsed) : std::move(defaultValue);
    }
    // Writes the store to disk.
    virtual void Save() = 0;
    // Prepares the service; local stores have nothing to prepare and never call back.
    virtual void Load(std::function<void()> callback) = 0;
    // Whether a value is stored under the key.
    virtual bool HasKey(const std::string& key) = 0;
    // Whether what is stored can be read now: false while the store cannot be opened
    // (reads then answer only what this run wrote) or cannot be used at all. Tries to
    // open it again each time.
    virtual bool IsStoreReadable() { return true; }
    // Saves, then closes the store cleanly (for pause and quit); the next use reopens.
    virtual void Close() { Save(); }
    // Copies the value stored for `key`, exactly as stored (still encrypted in an
    // encrypted store), to the plain entry `backupKey`, so that a value nobody can read
    // is kept for support instead of being overwritten. False when nothing (or only
    // empty text) is stored.
    virtual bool KeepStoredFormAside(const std::string& key, const std::string& backupKey) {
        (void)key;
        (void)backupKey;
        return false;
    }

protected:
    // The JSON service objects go through.
    virtual const IJsonService& JsonService() const = 0;
    // Stores the JSON text of an object.
    virtual void SetObjectText(const std::string& key, const std::string& json) = 0;
    // The stored JSON text of an object, empty when absent.
    virtual std::string GetObjectText(const std::string& key) = 0;
};

}  // namespace Tavo

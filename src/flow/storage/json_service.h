#pragma once
// JSON text services. A record becomes a JSON object of its declared fields, then
// its declared properties (engine/json_record.h); reading fills a fresh record.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json_record.h"

namespace Tavo {

// Raised for text that is not JSON at all (as opposed to empty text or "null").
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IJsonService {
public:
    virtual ~IJsonService() = default;
    // The text of a tree, written with the service's settings.
    virtual std::string WriteTree(const Engine::Json::Tree& tree) const = 0;
    // The tree of a text; nullopt for empty text; JsonParseError for malformed text.
    virtual std::optional<Engine::Json::Tree> ReadTree(std::string_view json) const = 0;

    // Whether records travel with their fields alone (no properties).
    virtual bool FieldsOnly() const { return false; }

    template <class T>
    std::string ToJson(const T& obj) const {
        std::optional<Engine::Json::FieldsOnlyScope> scope;
        if (FieldsOnly()) scope.emplace();
        return WriteTree(Engine::Json::ToTree(obj));
    }
    // A fresh T read from the text; nothing for empty text or "null". JsonParseError
    // for malformed text and for a text of the wrong kind as a whole (a number where
    // a record is expected); members of the wrong kind keep their defaults.
    template <class T>
    std::optional<T> FromJson(std::string_view json) const {
        auto tree = ReadTree(json);
        if (!tree || tree->is_null()) return std::nullopt;
        T value{};
        Engine::Json::ReadReport report;
        std::optional<Engine::Json::FieldsOnlyScope> scope;
        if (FieldsOnly()) scope.emplace();
        Engine::Json::FromTree(*tree, value, &report);
        for (const auto& issue : report.Issues())
            if (issue.path == "$") throw JsonParseError("Cannot read JSON text: " + issue.message);
        return value;
    }
};

// The serializer with default settings: one line, declared order, declared names.
class JsonDotNetModule : public IJsonService {
public:
    std::string WriteTree(const Engine::Json::Tree& tree) const override;
    std::optional<Engine::Json::Tree> ReadTree(std::string_view json) const override;
    // The parsed tree of a text (JsonParseError for malformed text).
    Engine::Json::Tree ToJObject(std::string_view json) const;
};

// The engine's own JSON utility: public fields only (properties are neither written
// nor read), one line; the services hub does not bind it.
class JsonUtilityModule : public IJsonService {
public:
    std::string WriteTree(const Engine::Json::Tree& tree) const override;
    std::optional<Engine::Json::Tree> ReadTree(std::string_view json) const override;
    bool FieldsOnly() const override { return true; }
};

}  // namespace Tavo

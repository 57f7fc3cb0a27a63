#pragma once
// Texture loaders: ILoadResourceService and its two implementations, both reading
// from the assets folder (a path that would leave it is refused). The services hub
// binds neither.

#include <memory>
#include <string>

#include "engine/texture.h"

namespace Tavo {

class ILoadResourceService {
public:
    virtual ~ILoadResourceService() = default;
    // A new texture from the asset at `path`; nullptr for an empty path, and (with an
    // error logged) for an asset that is missing or holds no PNG or JPEG image.
    virtual std::shared_ptr<Engine::Texture2D> LoadTexture2D(const std::string& path) = 0;
};

// Loads an image asset by its path; as resource paths are written, the extension
// (.png, .jpg, .jpeg) may be left out.
class AssetLoadResource : public ILoadResourceService {
public:
    std::shared_ptr<Engine::Texture2D> LoadTexture2D(const std::string& path) override;
};

// Loads a text (binary) asset by its exact path and decodes its bytes as an encoded
// image (PNG or JPEG) into a new texture.
class BinaryLoadResource : public ILoadResourceService {
public:
    std::shared_ptr<Engine::Texture2D> LoadTexture2D(const std::string& path) override;
};

}  // namespace Tavo

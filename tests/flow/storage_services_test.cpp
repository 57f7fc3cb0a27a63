// The storage Part's other services: the JSON service over the engine's JSON utility
// (fields only) and the two texture loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render_backend.h"
#include "flow/storage/json_service.h"
#include "flow/storage/load_resource_service.h"
#include "level_data/asset_locator.h"
#include "support/temp_dir.h"

using namespace Tavo;
namespace fs = std::filesystem;

namespace {

// The property twice is computed from a, so reading it through SetTwice would overwrite a: the
// value 100 would leave a at 50.
struct Inner {
    int a = 1;
    int Twice() const { return a * 2; }
    void SetTwice(int v) { a = v / 2; }
    static void DescribeJson(Engine::Json::Shape<Inner>& s) {
        s.Field("a", &Inner::a);
        s.Property("twice", &Inner::Twice, &Inner::SetTwice);
    }
};

// The member level is described as the property Level and not as a field, so a fields-only service
// neither writes nor reads it.
struct Outer {
    std::string name = "n";
    Inner inner;
    int GetLevel() const { return level; }
    void SetLevel(int v) { level = v; }
    int level = 3;
    static void DescribeJson(Engine::Json::Shape<Outer>& s) {
        s.Field("name", &Outer::name).Field("inner", &Outer::inner);
        s.Property("Level", &Outer::GetLevel, &Outer::SetLevel);
    }
};

}  // namespace

TEST(JsonUtilityModuleTest, WritesAndReadsFieldsOnlyAtEveryDepth) {
    Outer value;
    value.inner.a = 4;
    value.level = 9;
    EXPECT_EQ(JsonUtilityModule().ToJson(value), R"({"name":"n","inner":{"a":4}})");
    EXPECT_EQ(JsonDotNetModule().ToJson(value),
              R"({"name":"n","inner":{"a":4,"twice":8},"Level":9})");

    // The text carries both property keys, with values that would show: a would be 50 and level
    // 42. Fields alone are taken, so a is 5 and level keeps its default of 3.
    auto read = JsonUtilityModule().FromJson<Outer>(
        R"({"name":"x","inner":{"a":5,"twice":100},"Level":42})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "x");
    EXPECT_EQ(read->inner.a, 5);  // the property's key is not read
    EXPECT_EQ(read->level, 3);
    // An empty text and a JSON null give an empty result, whereas text cut off in the middle
    // throws.
    EXPECT_FALSE(JsonUtilityModule().FromJson<Outer>(""));
    EXPECT_FALSE(JsonUtilityModule().FromJson<Outer>("null"));
    EXPECT_THROW(JsonUtilityModule().FromJson<Outer>("{\"name\":"), JsonParseError);
    // The other service is not affected afterwards.
    EXPECT_EQ(JsonDotNetModule().FromJson<Outer>(R"({"Level":42})")->level, 42);
}

// Builds a small assets folder in a temporary directory and points the global AssetLocator at it,
// while a log listener gathers errors, since the loaders report a failure by a null texture and a
// logged message and not by throwing.
class LoadResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        // The listener captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        m_listener = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
            if (type == Engine::LogType::Error) errors.push_back(m);
        });
        fs::create_directories(m_dir.path() / "assets" / "pics");
        AssetLocator::SetAssetsRoot(m_dir.path() / "assets");
        Engine::Image image;
        image.width = 3;
        image.height = 2;
        // Four bytes to a pixel make 24 zeros; bytes 0 and 3 are then the first pixel's red and
        // alpha, giving opaque red at (0, 0).
        image.pixels.assign(3 * 2 * 4, 0);
        image.pixels[0] = 255;  // the first pixel red
        image.pixels[3] = 255;
        ASSERT_TRUE(image.WritePng((m_dir.path() / "assets" / "pics" / "dot.png").string()));
        // The same PNG bytes under another extension: the binary loader has to recognise them by
        // content.
        fs::copy_file(m_dir.path() / "assets" / "pics" / "dot.png",
                      m_dir.path() / "assets" / "pics" / "dot.bytes");
        std::ofstream(m_dir.path() / "assets" / "pics" / "text.bytes") << "not a picture";
        // Sits beside the assets folder, which is where ../outside.png leads from the assets root.
        std::ofstream(m_dir.path() / "outside.png") << "x";
    }
    void TearDown() override {
        AssetLocator::SetAssetsRoot({});
        Engine::Debug::RemoveListener(m_listener);
        Engine::Debug::SetStderrEnabled(true);
    }

    TestSupport::TempDir m_dir;
    std::vector<std::string> errors;
    int m_listener = 0;
};

TEST_F(LoadResourceTest, ImageAssetsLoadByPathWithOrWithoutTheirExtension) {
    AssetLoadResource loader;
    for (const char* path : {"pics/dot", "pics/dot.png"}) {
        auto texture = loader.LoadTexture2D(path);
        ASSERT_TRUE(texture) << path;
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(texture->image().At(0, 0), Engine::Color::FromRGBA32(255, 0, 0, 255));
    }
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

TEST_F(LoadResourceTest, BinaryAssetsAreDecodedAsEncodedImages) {
    BinaryLoadResource loader;
    auto texture = loader.LoadTexture2D("pics/dot.bytes");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_FALSE(loader.LoadTexture2D("pics/dot"));  // a binary asset's path is exact
    EXPECT_TRUE(errors.back().find("no such asset") != std::string::npos) << errors.back();
}

TEST_F(LoadResourceTest, EmptyMissingForeignAndOutsidePathsGiveNothing) {
    AssetLoadResource asset;
    BinaryLoadResource binary;
    // The casts give the list one element type; without them the two pointer types would keep it
    // from being deduced.
    for (ILoadResourceService* loader : {static_cast<ILoadResourceService*>(&asset),
                                         static_cast<ILoadResourceService*>(&binary)}) {
        errors.clear();
        EXPECT_FALSE(loader->LoadTexture2D(""));
        EXPECT_TRUE(errors.empty());  // an empty path is no error
        EXPECT_FALSE(loader->LoadTexture2D("pics/text.bytes"));
        EXPECT_FALSE(loader->LoadTexture2D("pics/missing.png"));
        EXPECT_FALSE(loader->LoadTexture2D("../outside.png"));
        // One error for each of the three failed loads, in call order, so errors[0] belongs to
        // text.bytes.
        ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("not a PNG or JPEG image"), std::string::npos) << errors[0];
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        for (const std::string& e : errors)
            EXPECT_EQ(e.rfind("Cannot load texture ", 0), 0u) << e;
    }
}

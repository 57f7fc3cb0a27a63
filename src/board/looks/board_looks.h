#pragma once
// The board's own looks, drawn with procedural meshes. The board's templates make
// bare object trees; RegisterBoardLooks swaps in templates that also attach the
// drawings, so only runs that draw (a window, screenshots) pay for them.
//   JellyBodyRenderer    glossy rounded body; its top edge follows "_TopOffset"
//   JellyFaceRenderer    the shown expression's eyes and mouth (blinks when played)
//   LeafLookRenderer     the leaf of one colour (swung by its LeafRenderer)
//   CandyRenderer        a wrapped candy on a soft tile
//   IceRenderer          one ice overlay level: thicker ice, fewer cracks, per level
//   WoodBoxRenderer      one wooden box level: planks, braces, studs, cracks
//   TileRenderer         a board node, normal or highlighted
//   TieBandRenderer      a tie band (and its breaking copy)
//   DragHintRenderer     the first-play drag hint
//   JellyLook            glue on each jelly block: colour -> material and face,
//                        soft body on when shown, leaf following the body's top
//   RegisterBoardLooks / InstallBoardEffectParticles   set-up

#include <memory>

#include "board/looks/jelly_face.h"
#include "board/looks/jelly_renderers.h"
#include "board/looks/material_config.h"
#include "engine/renderer.h"
#include "engine/transform_stamp.h"
#include "level_data/particle_config.h"

namespace Tavo {
class GameConfig;
}

namespace Tavo::Features::GamePlay {

class JellyBlock;
class CandyBlock;

class JellyBodyRenderer : public Engine::Renderer {
public:
    // The drawn body: centre and size in world units, and the top edge's offset
    // (from "_TopOffset", bounded so the body leans and stretches but never shears).
    struct Shape {
        Engine::Vector2 centre;
        Engine::Vector2 size;
        Engine::Vector2 offset;
    };
    static constexpr float kGap = 0.05f;  // between neighbouring bodies
    Shape CurrentShape() const;
    // The same, for the body's world position and scale when the caller knows them.
    Shape ShapeAt(Engine::Vector3 position, Engine::Vector3 lossyScale) const;
    // Where a point of the resting body is drawn once the body bends.
    static Engine::Vector2 Bend(const Shape& shape, Engine::Vector2 point);
    // Contract: draws the body at the object's position, sized by its world scale.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, size, material colours and top offset (and the cheeks).
    uint64_t LookKey() const override;
    // The face on this body, whose cheeks the body draws (see JellyFaceRenderer).
    const class JellyFaceRenderer* face = nullptr;

private:
    // The last shape worked out and what it came from (the position and scale bit
    // for bit, the material's version): the body's key, its face's key and the
    // drawing ask for the same shape in a frame.
    struct ShapeMemo {
        bool valid = false;
        const Engine::Material* material = nullptr;
        uint64_t version = 0;
        Engine::Vector3 position, scale;
        Shape shape;
    };
    mutable ShapeMemo m_shapeMemo;
};

class JellyFaceRenderer : public Engine::Renderer {
public:
    // The see-through cheeks of the shown expression, if it has them. The body
    // draws them (they never meet the eyes or the mouth): a face of opaque parts
    // only does not depend on what lies beneath, so it can be kept as pixels.
    void DrawCheeks(Engine::Mesh& mesh) const;
    // What the cheeks depend on (0 with none shown).
    uint64_t CheeksKey() const;

private:
    float Unit() const;              // the face's size unit, bounded by its body
    Engine::Vector2 Centre() const;  // where the face sits on its body
    const FaceExpression* CheeksShown() const;
    // The shown expression while it is drawn (active, and of a size to see).
    const FaceExpression* Drawn() const;

public:
    JellyFace* face = nullptr;
    // The face sits on this body: it never grows past it and follows its bend.
    JellyBodyRenderer* body = nullptr;
    Common::JellyType colour = Common::JellyType::Default;
    // Contract: draws the shown expression (nothing when none is shown).
    void Render(Engine::RenderContext& context) override;
    // Contract: the expression and its animation, the colour, the body's shape.
    uint64_t LookKey() const override;
    // Contract: the same but where the face sits on its body (its anchor).
    uint64_t PlacedLook(Engine::Vector3& anchor) const override;
};

class LeafLookRenderer : public Engine::MeshRenderer {
public:
    // Contract: the mesh turned and sized by the object's world rotation (about the
    // view axis, in whole degrees) and scale (in 1/64 steps), placed at its
    // position. A rotation about another axis draws as a mesh renderer does.
    void Render(Engine::RenderContext& context) override;
    // Contract: the mesh, the colour, the turn, the scale and the position.
    uint64_t LookKey() const override;
    // Contract: the same but the position (its anchor).
    uint64_t PlacedLook(Engine::Vector3& anchor) const override;

private:
    // The turn in degrees and the scale the leaf is drawn with; false when it
    // turns about another axis than the view's.
    bool Placement(float& degrees, Engine::Vector2& scale) const;
};

class CandyRenderer : public Engine::Renderer {
public:
    CandyBlock* candy = nullptr;
    // Contract: draws the candy sized by the object's world scale.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, size and shading.
    uint64_t LookKey() const override;
};

class IceRenderer : public Engine::Renderer {
public:
    int level = 1;
    // Contract: draws one node-sized ice overlay of this level.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, size and level.
    uint64_t LookKey() const override;
};

class WoodBoxRenderer : public Engine::Renderer {
public:
    int level = 1;
    // Contract: draws one node-sized wooden box of this level.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, size and level.
    uint64_t LookKey() const override;
};

class GridNode;

class TileRenderer : public Engine::Renderer {
public:
    bool highlight = false;
    GridNode* node = nullptr;
    // Contract: draws one node tile.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, size, highlight and whether a container covers it.
    uint64_t LookKey() const override;
};

// The band of a tie across `span` containers; the breaking one parts and fades
// with its animation.
class TieBandRenderer : public Engine::Renderer {
public:
    // The segment object stands in front of the board, but the band is drawn
    // across the bodies and leaves of its row and under their faces (containers
    // rest at depth 0; faces are 0.1 and more in front, leaves 0.03).
    static constexpr float kDepth = -0.06f;
    int span = 3;
    bool breaking = false;
    // Contract: draws the band centred on the object.
    void Render(Engine::RenderContext& context) override;
    // Contract: position, span and, while breaking, the animation's progress.
    uint64_t LookKey() const override;
};

// The first-play hint: a hand that drags from the object's position by `travel`.
class DragHintRenderer : public Engine::Renderer {
public:
    Engine::Vector2 travel{-2.0f, 0.0f};
    // Contract: shown with the tutorial, after the board is built: starts at the held
    // container above the board's centre and slides to the first column.
    void OnEnable() override;
    // Contract: draws the hand where the loop has it now (real time).
    void Render(Engine::RenderContext& context) override;
};

class JellyLook : public Engine::Behaviour {
public:
    JellyBlock* jelly = nullptr;
    JellyBlockRenderer* softBody = nullptr;
    JellyBodyRenderer* body = nullptr;
    JellyFace* face = nullptr;
    JellyFaceRenderer* faceRenderer = nullptr;
    // One swing for the leaf group, turned onto whichever colour's leaf is shown
    // (only one ever is), instead of a swing on each of the 22.
    LeafRenderer* leafSwing = nullptr;
    std::shared_ptr<MaterialConfig> materials;

    // Contract: the block was shown (loaded into a container): wobble on.
    void OnEnable() override;
    // Contract: applies a colour change; while the wobble is off (merging) the
    // body follows the block's animated squash instead.
    void LateUpdate() override;
    // Material, expression and swinging leaf for the block's colour.
    void ApplyColour();
    // Depth of the leaves from their container: in front of every body, behind
    // every face (and behind a tie band, see TieBandRenderer).
    static constexpr float kLeafDepth = -0.03f;
    // Depth of a face from its body, as the soft body places it at rest.
    static constexpr float kFaceDepth = -0.7f;
    // Moves the leaf group to the middle of the body's bent top edge.
    void FollowOffset(Engine::Vector3 offset);

private:
    void SwingShownLeaf();
    bool m_Applied = false;
    Common::JellyType m_Colour = Common::JellyType::Default;
    // Where FollowOffset last put the leaf group (and whether a soft-body step
    // asked), so that a step can tell the group would land where it stands.
    bool m_LeafFollowedStep = false;
    Engine::Vector3 m_LeafTarget{};
    Engine::Vector3 m_LeafLocal{};
};

// Adds the drawings to one container tree made by the board's templates.
void AddContainerLooks(Engine::GameObject& root, std::shared_ptr<MaterialConfig> materials);
// Adds the band drawings to one tie segment tree.
void AddTieLooks(Engine::GameObject& root);
// Adds the drawings to one grid node tree.
void AddGridNodeLooks(Engine::GameObject& root);

// Points the configuration's container and node templates at look-carrying copies
// (registering the board's templates first when needed) and fills in the default
// materials and particles where the configuration has none.
void RegisterBoardLooks(Tavo::GameConfig& config);

// The game's particle effects: ice shards, wood splinters, one jelly splash per
// colour in the palette.
std::shared_ptr<ParticleConfig> CreateDefaultParticleConfig();
// Routes the board's effect requests to one-shot copies of these effects.
void InstallBoardEffectParticles(std::shared_ptr<ParticleConfig> particles);

}  // namespace Tavo::Features::GamePlay

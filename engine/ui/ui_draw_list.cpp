/*
 * Walks a world's UI once and records what to draw as a flat list of commands. The tree walker
 * calls the three overrides in draw order, so the order of calls is the order of the list. Only
 * plain graphics are culled; mask brackets are recorded even when off screen, so begins and ends
 * stay paired.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_tree_walker.h"

namespace engine {

namespace {

struct Box {
    Vec2 low;
    Vec2 high;
};

Box BoxOf(const std::array<Vec2, 4>& quad) {
    Box box{quad[0], quad[0]};
    for (const Vec2& p : quad) {
        box.low = glm::min(box.low, p);
        box.high = glm::max(box.high, p);
    }
    return box;
}

class DrawListBuilder : public UiTreeWalker {
public:
    std::vector<UiDrawCommand> commands;

protected:
    void VisitGraphic(const UiVisit& visit) override {
        if (visit.isMaskGraphic) return;  // drawn by its BeginMask
        if (!Visible(visit)) return;
        commands.push_back(Command(UiDrawKind::Graphic, visit, visit.graphic));
    }

    void BeginMask(const UiVisit& visit, const Mask& mask) override {
        UiDrawCommand command = Command(UiDrawKind::BeginMask, visit, visit.graphic);
        command.showMaskGraphic = mask.showMaskGraphic;
        commands.push_back(command);
    }

    void EndMask(const UiVisit& visit, const Mask& mask) override {
        UiDrawCommand command = Command(UiDrawKind::EndMask, visit, visit.graphic);
        command.showMaskGraphic = mask.showMaskGraphic;
        commands.push_back(command);
    }

private:
    static bool Visible(const UiVisit& visit) {
        if (!visit.onScreen) return false;
        Box own = BoxOf(visit.screenCorners);
        for (const auto& mask : *visit.masks) {
            Box clip = BoxOf(mask);
            // A mask without width or height, such as the all-zero quad the walker pushes for an
            // unseen mask, hides everything inside it.
            if (clip.high.x <= clip.low.x || clip.high.y <= clip.low.y) return false;
            // Boxes that merely touch count as visible. The test may keep an item that lies just
            // outside a turned mask, but it never drops one that overlaps it.
            if (own.high.x < clip.low.x || own.low.x > clip.high.x || own.high.y < clip.low.y ||
                own.low.y > clip.high.y) {
                return false;
            }
        }
        return true;
    }

    static UiDrawCommand Command(UiDrawKind kind, const UiVisit& visit, const Graphic* graphic) {
        UiDrawCommand command;
        command.kind = kind;
        command.graphic = graphic;
        command.canvas = visit.canvas;
        command.worldCorners = visit.worldCorners;
        command.screenCorners = visit.screenCorners;
        command.alpha = visit.alpha;
        command.maskDepth = visit.maskDepth;
        if (graphic) {
            command.color = graphic->DrawColor();
            // A drawn alpha of 0.8 under a group alpha of 0.5 gives 0.4.
            command.color.a *= visit.alpha;
        }
        return command;
    }
};

}  // namespace

std::vector<UiDrawCommand> BuildUiDrawList(World& world) {
    DrawListBuilder builder;
    builder.Walk(world);
    // A member of a local is not moved implicitly on return; without std::move the list would be
    // copied.
    return std::move(builder.commands);
}

}  // namespace engine

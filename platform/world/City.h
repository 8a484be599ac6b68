#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/world/CityPlan.h"

namespace freerun {

class RoadNetwork;

/// Written [minX, minZ, maxX, maxZ], each side beyond the one before it.
template <>
struct FieldCodec<PlanRect> {
    static void decode(const Value& v, PlanRect& out, const FieldContext& ctx);
    static Value encode(const PlanRect& r);
};

/// Written [x, y, z, yaw].
template <>
struct FieldCodec<Sightline> {
    static void decode(const Value& v, Sightline& out, const FieldContext& ctx);
    static Value encode(const Sightline& s);
};

/// The city around a road network, generated from a seed over the extent (see CityGenerator;
/// without an extent, over the network and `margin` around it), clear of the network's decks,
/// barriers and pillars and of the view ahead of each sightline and of the network's lane start
/// (see LaneStart), with the network's street lamps on its barriers. It is laid out once its scene's fields are read, on the loader's worker, and drawn
/// from the first time its object is active: a child "Blocks" whose InstancedRenderer holds every
/// block's buildings, lamps, ground and water, block by block. Without an OpenDRIVE network it
/// builds nothing.
class City final : public Behaviour<City> {
public:
    static const FieldTable& fields();

    Ref<RoadNetwork> network;
    int seed = 1;
    PlanRect extent;
    std::vector<Vec2> centres;
    std::vector<PlanRect> sea;
    std::vector<PlanRect> clearings;
    std::vector<Sightline> sightlines;

    /// How far the city reaches beyond the network when no extent is given.
    static constexpr float margin = 1500;
    /// How high above the deck a start's eye looks from.
    static constexpr float eyeHeight = 1.5f;

    /// The city as laid out; empty until it is.
    const CityPlan& plan() const;
    /// Every block's meshes as drawn.
    const std::vector<InstancedRenderer::Batch>& batches() const;

    void onFieldsRead() override;

protected:
    void onCreated() override;
    /// Any field changed lays the city out again.
    void onFieldChanged(const std::string& field) override;

private:
    void layOut();
    void show();

    /// A city as laid out and as drawn, shared by every scene that lays the same one out.
    struct Layout {
        CityPlan plan;
        std::shared_ptr<const std::vector<InstancedRenderer::Batch>> batches;
    };
    std::shared_ptr<const Layout> layout_;
    bool laidOut_ = false;
    Ref<GameObject> shown_;
};

}  // namespace freerun

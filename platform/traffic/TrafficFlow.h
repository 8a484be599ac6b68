#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/TemplateRef.h"
#include "platform/traffic/TrafficModel.h"

namespace freerun {

class AudioSource;
class Cart;
class MeshRenderer;
class RoadNetwork;
class Rigidbody;
class Toggle;

/// The traffic on the network's lanes around the camera: it keeps a density of cars (vehicles
/// per km of lane) within `radius` metres, bringing new ones in where the camera cannot see them
/// (beyond the haze, behind, round a bend) at the flow's own gap and speed, and taking away
/// those left far behind out of sight. Each car is a copy of one of the `cars` templates, a
/// kinematic body the flow moves every physics step; the player's car and the authored traffic
/// are obstacles to it. A car the player runs into stops, and drives on once the player is
/// gone. A car's AudioSource, if its template has one, is its sound on the road, pitched up
/// with its speed. The density is the player's choice: off, light, normal or heavy (kept in the save
/// store as "TrafficDensity", 0 to 3).
class TrafficFlow final : public Behaviour<TrafficFlow> {
public:
    static const FieldTable& fields();

    Ref<RoadNetwork> network;
    /// The kinds of car, each a template whose BoxCollider's length is the car's; a car of 7 m
    /// or more (a lorry, a bus) drives a little slower.
    std::vector<TemplateRef> cars;
    /// The colours the flow paints each car's "Body" in: a box's colour, or a model's paint.
    std::vector<Color> palette;
    float radius = 1200;
    /// Vehicles per km of lane at each setting.
    float lightDensity = 5, normalDensity = 10, heavyDensity = 20;
    int density = 2;
    Ref<Toggle> offToggle, lightToggle, normalToggle, heavyToggle;

    void Off();
    void Light();
    void Normal();
    void Heavy();

    const TrafficModel* model() const { return model_.get(); }
    /// Where each of the flow's cars was last put, as of the last physics step.
    std::vector<Vec3> positions() const;
    int carCount() const { return model_ ? static_cast<int>(model_->cars().size()) : 0; }

protected:
    void onStart() override;
    void onStep() override;
    void onDisabled() override;

private:
    struct Body {
        std::uint32_t car = 0;
        Ref<GameObject> object;
        Ref<Rigidbody> rigidbody;
        Ref<AudioSource> sound;
        /// The children it turns (named Wheel*), and the lamps it switches, found once.
        std::vector<Ref<GameObject>> wheels;
        Ref<MeshRenderer> brakeLights, signalLeft, signalRight;
        std::size_t kind = 0;
        float wheelTurn = 0;
        /// Where it was last put, and the seconds since.
        Vec3 at;
        float sincePlaced = 0;
    };
    void choose(int level);
    float perKilometre() const;
    /// Lanes near the camera, and whether a point of one is hidden from it.
    void keepDensity(Vec3 camera);
    bool seen(Vec3 point) const;
    /// What the flow keeps clear of, looked for now and then: the player's car, the authored
    /// traffic's carts, agents and wheeled cars.
    void findObstacles();
    std::vector<LaneObstacle> obstacles() const;
    void place(Body& body, const FlowCar& car);
    void knockWhereHit();
    /// A car of `kind` made ready, out of sight; its length is known from then on.
    Body makeBody(std::size_t kind);
    float lengthOf(std::size_t kind);
    Body* spawnBody(std::uint32_t car, std::size_t kind);
    void releaseBody(std::size_t index);

    std::unique_ptr<TrafficModel> model_;
    const LaneGraph* lanes_ = nullptr;
    std::vector<Body> bodies_;
    std::vector<Body> spare_;
    struct Obstacle {
        Ref<GameObject> object;
        /// The component that must be switched on for it to count.
        Ref<Component> gate;
        /// Where its speed comes from.
        Ref<Cart> cart;
        Ref<Rigidbody> body;
    };
    std::vector<Obstacle> obstacles_;
    std::vector<float> kindLengths_;
    /// A point every 100 m of each lane, where the flow looks for lanes near the camera.
    struct LanePoint {
        LaneId lane;
        float distance;
        Vec3 at;
    };
    std::vector<LanePoint> lanePoints_;
    float sinceLook_ = 0, sinceStart_ = 0;
    bool filled_ = false;
    /// Still short of the density with cars left to bring in: it looks again next step.
    bool filling_ = false;
    std::uint32_t steps_ = 0;
};

}  // namespace freerun

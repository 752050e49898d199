#pragma once
// A path agent: walks its object over the navigation mesh to a destination, steering around
// other agents. While enabled it owns the object's horizontal position (the y follows the mesh
// surface plus baseOffset); while disabled it neither moves nor keeps a path, so another mover
// (a character controller's hop) has the object, and enabling again takes up from where the
// object then stands.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wattle {

template <class T>
class TypeBuilder;
class NavigationService;

enum class NavPathStatus {
    Complete,  // the path reaches the destination
    Partial,   // the destination cannot be reached; the path ends as near to it as can be walked
    Invalid,   // no path: none asked for, cleared, or none could be found
};

class NavMeshAgent : public Component {
public:
    static void describe(TypeBuilder<NavMeshAgent>& t);

    // Set in scene files or by other components; read every frame.
    float speed = 3.5f;             // top speed, world units per second
    float acceleration = 8.0f;      // world units per second squared
    float angularSpeed = 120.0f;    // turning towards the motion, degrees per second
    float stoppingDistance = 0.0f;  // stops this far short of the destination (world units)
    // Local units: scaled by the object's world scale (radius by the larger of x and z, height
    // and baseOffset by y), so a model built small and scaled up keeps its proportions.
    float radius = 0.5f;
    float height = 1.0f;
    float baseOffset = 0.0f;  // the object's origin sits this far above the mesh surface

    // Plans a path from where the agent stands to the mesh point under (or nearest to) `target`
    // at once. True when a complete or partial path was set; false when the agent is not enabled
    // or not on the mesh, or the target is nowhere near the mesh (the path is then cleared).
    bool setDestination(Vec3 target);
    // Drops the path; the agent slows to a stop.
    void resetPath();
    bool hasPath() const { return hasPath_; }
    NavPathStatus pathStatus() const { return status_; }
    // The destination as given to setDestination.
    Vec3 destination() const { return destination_; }
    // Along the path's corners from where the agent stands to the end; 0 without a path.
    float remainingDistance() const;
    // The path's corner points in world space, from the agent's position to the end (empty
    // without a path): what the path display draws.
    std::vector<Vec3> pathCorners() const;
    Vec3 velocity() const;  // world units per second
    // Enabled and standing on the mesh (bakes the mesh if it is not there yet).
    bool isOnNavMesh();
    // Moves the object to the mesh point under `position` and, if it had a path, plans again
    // from there. False (nothing moves) when the point is nowhere near the mesh.
    bool warp(Vec3 position);

protected:
    void onCreate() override;  // the scene's mesh can start baking at the end of this frame
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class NavigationService;
    void clearPathState();

    int crowdIndex_ = -1;  // slot in the crowd, -1 while not placed on the mesh
    float lift_ = 0;       // baseOffset under the world scale, as of the last update
    float turnStep_ = -1;  // the largest turn of a frame (radians) and its cosine, kept
    float turnStepCos_ = 1;
    bool hasPath_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    Vec3 destination_;
    // The path's corners are worked out once per crowd update and on demand.
    mutable std::uint64_t cornersStamp_ = 0;
    mutable std::vector<Vec3> corners_;
    mutable float remaining_ = 0;
};

}  // namespace wattle

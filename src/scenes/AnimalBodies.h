#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "scenes/LevelContent.h"
#include "state/Layers.h"

// Animals as simple bodies: a root with the health, aim-outline, minimap and
// AI components, and body-part colliders on the animals' layer tagged by part,
// each a hit receiver. Templates, copied by the level and free-hunting spawners.
namespace AnimalBodies {

using Layers::kAnimalLayer;  // the animals' layer, under the name fixtures know

// How an animal moves when the player is not near. Predators (an attack range)
// stalk and chase a player within their sight range and attack; prey (a flee
// range) run to their refuge (the NPC AI kit's new_point) from a player that
// comes too near. A level gives patrols their route and prey their refuge.
enum class Behaviour {
    Wander,  // NPC AI kit, around where it was put
    Patrol,  // NPC AI kit, along the route the level gives it
    Loop,    // Move_towards along the level's waypoints: it never flees nor attacks
    Stand,   // on show only: it stays where it is put, facing where it was turned
};

// A template named name, of a kind of animal ("Raptor": its skin), built for its
// species; player is who it watches and attacks. Every body part is drawn as the
// shape it is hit by, in the skin the aim outline switches.
GameObject* Template(const std::string& name, const std::string& kind,
                     const LevelContent::Species& species, GameObject* player,
                     Behaviour behaviour = Behaviour::Wander);

// The same body drawn only, no colliders and no behaviour, standing under
// parent in the kind's skin and scale: the cut-scene's showcase.
GameObject* Figure(const std::string& name, GameObject* parent, const std::string& kind,
                   const LevelContent::Species& species);

}  // namespace AnimalBodies

/*
 * Makes the particle system and its renderer known to a component registry under fixed text names,
 * and pairs the values of the six enums in their settings with names. The components go into the
 * registry passed in; the enum calls take no registry.
 */
#include "engine/particles/particle_components.h"

#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"

namespace engine {

// Content files use these component names, so changing a string here cuts off content that holds
// the old one, while renaming the C++ class does not.
void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<ParticleSystemRenderer>("ParticleSystemRenderer");
    // Serves two fields: the main simulationSpace and the space of velocity over lifetime.
    RegisterEnumNames<ParticleSimulationSpace>(
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    RegisterEnumNames<ParticleScalingMode>({{"Hierarchy", ParticleScalingMode::Hierarchy},
                                            {"Local", ParticleScalingMode::Local},
                                            {"Shape", ParticleScalingMode::Shape}});
    // ParticleStopBehavior has no list because it is only an argument of Stop, not a stored
    // setting.
    RegisterEnumNames<ParticleStopAction>({{"None", ParticleStopAction::None},
                                           {"Disable", ParticleStopAction::Disable},
                                           {"Destroy", ParticleStopAction::Destroy}});
    RegisterEnumNames<ParticleShapeType>({{"Sphere", ParticleShapeType::Sphere},
                                          {"Hemisphere", ParticleShapeType::Hemisphere},
                                          {"Cone", ParticleShapeType::Cone},
                                          {"Box", ParticleShapeType::Box},
                                          {"Circle", ParticleShapeType::Circle},
                                          {"Point", ParticleShapeType::Point}});
    RegisterEnumNames<ParticleRenderMode>({{"Billboard", ParticleRenderMode::Billboard},
                                           {"StretchedBillboard", ParticleRenderMode::StretchedBillboard},
                                           {"HorizontalBillboard", ParticleRenderMode::HorizontalBillboard},
                                           {"VerticalBillboard", ParticleRenderMode::VerticalBillboard}});
    // Pairs are tied by enumerator, not by position: "Distance" means 1 wherever it stands. A new
    // enumerator compiles without an entry, so add it here by hand.
    RegisterEnumNames<ParticleSortMode>({{"None", ParticleSortMode::None},
                                         {"Distance", ParticleSortMode::Distance},
                                         {"OldestInFront", ParticleSortMode::OldestInFront},
                                         {"YoungestInFront", ParticleSortMode::YoungestInFront}});
}

}  // namespace engine

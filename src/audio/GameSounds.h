#pragma once
// The game's sound objects, filled with the synthesized clips: what a scene
// builder adds to make sound.
namespace rh {
class AudioManager;
class Transform;
class World;
}  // namespace rh
class SoundController;

// The named-clip audio manager of the first scene, kept alive for the run:
// music "MenuBg" and "PlayBg", sounds "Win" and "Fail". A second one made
// while the first lives removes itself.
rh::AudioManager& createAudioManager(rh::World& world);

// An object "SoundController" with one child object per source, every clip
// and source set. Call it inside a scene build, so the stored sound setting is
// applied once everything is in place.
SoundController& createSoundController(rh::World& world, rh::Transform* parent = nullptr);

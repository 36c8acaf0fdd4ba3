// Frames in play must not touch the heap once the scene has settled: a phone game that
// allocates every frame fragments its heap and stutters when the allocator has to work. This
// binary counts every operator new, so it is built apart from the other controls tests.

#include "controls/ControlsFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Event.h"
#include "platform/fpskit/player/FirstPersonMovement.h"
#include "platform/physics/CharacterController.h"
#include "platform/touchinput/InputNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace controls::test {
namespace {

namespace touch = fo::touch;

class SteadyFrames : public ControlsTest {
protected:
    // The player walking on a floor towards a wall on the enemy layer, with the fire and
    // sprint buttons held, so every frame reads the input, casts the aim ray onto a hit and
    // moves the character.
    void SetUp() override {
        fo::GameObject* floor = engine.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<fo::BoxCollider>()->SetSize({50, 1, 50});
        Ahead("Wall", 20.0f, fo::Layer::kEnemy)
            ->GetComponent<fo::BoxCollider>()
            ->SetSize({4, 10, 1});
        SpawnPlayer();
        player->gameObject().AddComponent<fo::CharacterController>();
        player->gameObject().AddComponent<fo::kit::FirstPersonMovement>();
        rig->SetButton(touch::kFire, true);
        rig->SetButton(touch::kSprint, true);
        rig->SetAxis(touch::kJoystickMoveY, 0.5f);
        Frames(30);
    }

    std::uint64_t AllocationsOver(int frames) {
        const std::uint64_t before = gAllocations.load();
        Frames(frames);
        return gAllocations.load() - before;
    }
};

TEST_F(SteadyFrames, AllocateNothingOnceSettled) {
    // The counter itself must see the heap, or a zero below would prove nothing.
    const std::uint64_t before = gAllocations.load();
    int* probe = new int(1);
    asm volatile("" : : "g"(probe) : "memory");  // keeps the compiler from eliding the pair
    delete probe;
    ASSERT_EQ(gAllocations.load() - before, 1u);

    ASSERT_TRUE(player->lastAimHit().has_value()) << "the aim ray should rest on the wall";
    EXPECT_EQ(AllocationsOver(60), 0u);
    rig->SetAxis(touch::kJoystickMoveY, 0.0f);  // standing still after walking
    Frames(5);
    EXPECT_EQ(AllocationsOver(60), 0u);
}

// Kit events fire in play (the player hit by every shot of a crowd): invoking one must not
// copy its listener list.
TEST(SteadyEvents, InvokingAnEventAllocatesNothing) {
    fo::Event<float> damaged;
    float total = 0.0f;
    damaged.AddListener([&](float amount) { total += amount; });
    fo::Subscription scoped = damaged.Subscribe([&](float amount) { total -= amount / 2; });
    const std::uint64_t before = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        damaged.Invoke(2.0f);
    }
    EXPECT_EQ(gAllocations.load() - before, 0u);
    EXPECT_FLOAT_EQ(total, 100.0f);
}

// A firefight's sound: sources firing one-shots faster than their clips end, more of them
// than the pool holds, so voices end, start and give way every frame.
TEST(SteadyShotSounds, AllocateNothingOnceSettled) {
    fo::DeterministicClock clock;
    fo::HeadlessAudioBackend backend{clock};
    fo::AudioSystem audio{backend, 8};
    fo::Engine engine{clock};
    audio.Install(engine);
    fo::LogCapture log;  // the pool says once that it is full
    const auto shot = std::make_shared<const fo::AudioClip>(
        fo::SynthTone("Gunshot", {.frequency = 440, .seconds = 0.15}));
    std::vector<fo::AudioSource*> shooters;
    for (int i = 0; i < 12; ++i) {
        auto* source = engine.CreateObject("Shooter")->AddComponent<fo::AudioSource>();
        source->SetPlayOnAwake(false);
        shooters.push_back(source);
    }
    auto fire = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (std::size_t i = 0; i < shooters.size(); ++i) {
                if ((static_cast<std::size_t>(frame) + i) % 3 == 0) {
                    shooters[i]->PlayOneShot(shot);
                }
            }
            engine.AdvanceFrames(1, 0.02);
        }
    };
    fire(60);
    // The recording backend keeps every call; emptied, its storage takes the next ones.
    backend.ClearEvents();
    ASSERT_TRUE(log.Contains("voices at once"));

    const std::uint64_t before = gAllocations.load();
    fire(30);
    EXPECT_EQ(gAllocations.load() - before, 0u);
    EXPECT_EQ(audio.VoiceCount(), 8u);
}

}  // namespace
}  // namespace controls::test

/*
 * Makes the calls of a plug-in instance's life in many orders and checks each answer. Processing
 * is recognised by its sound: the tests load a state that swaps the channels, so a processed block
 * has left and right exchanged. One test runs a table of call sequences, each on a new instance,
 * through the plug-in's own record; others use the factory directly to make instances without init
 * or on two threads. The rest cover activation with new settings, several instances living at
 * once, and null records.
 */
#include "BufferLayouts.h"
#include "core/BrindleIdentity.h"
#include "hosts/ClapTestHost.h"
#include "tests/ClapPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/* The calls of an instance's life in the orders hosts make them, and in the orders they should not. */
namespace
{
    // processSwapBlock recognises nothing but a swap, so this state has to remain one that
    // exchanges left and right at full level.
    const auto swapState = BufferLayouts::matrices[0].state();
    // Serves both as the default block length and as the default largest block of a Step, so a
    // default block fits a default activation exactly.
    constexpr uint32_t frames = 64;
    const std::pair<clap_process_status, bool> processedAndSwapped{ CLAP_PROCESS_CONTINUE, true };

    /** Runs one swap block straight through the plug-in's process call; its status, and whether
        the outputs are the inputs swapped. */
    std::pair<clap_process_status, bool> processSwapBlock (ClapTestHost& host, uint32_t numFrames = frames)
    {
        // The two values differ, so a block passed through unchanged is not taken for a swapped
        // one. Both are exact in a float, which lets the outputs be compared with ==.
        std::vector<float> left (numFrames, 0.5f), right (numFrames, -0.25f);
        // The outputs start at a value neither input has, so a call that writes nothing cannot
        // pass as a swap.
        std::vector<float> outLeft (numFrames, 7.0f), outRight (numFrames, 7.0f);
        const float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        const auto status = host.processStereo (inputs, outputs, numFrames);
        return { status, outLeft == right && outRight == left };
    }

    // The state is loaded once, before the first activation, and has to survive deactivate and the
    // activation that follows.
    TEST (ClapLifecycle, ActivatedAgainWithAnotherRateAndBlockSize)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_TRUE (host.loadState (swapState));

        // The second activation allows 2048 frames after 64, and each block has the full length
        // allowed, so anything still sized for the first activation would show.
        for (const auto& [rate, maxFrames] : { std::pair{ 44100.0, 64u }, std::pair{ 96000.0, 2048u } })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, " + std::to_string (maxFrames) + " frames");
            ASSERT_TRUE (host.activate (rate, maxFrames));
            ASSERT_TRUE (host.startProcessing());
            const auto [status, swapped] = processSwapBlock (host, maxFrames);
            EXPECT_EQ (status, CLAP_PROCESS_CONTINUE);
            EXPECT_TRUE (swapped);
            // CLAP wants processing stopped before the instance is deactivated; the table in the
            // next test breaks that order on purpose.
            host.stopProcessing();
            host.deactivate();
        }
    }

    // The calls a Step can name; run() turns each into a call on the instance.
    enum class Call
    {
        init,
        activate,
        deactivate,
        start,
        stop,
        reset,
        process
    };

    /** One call on the plug-in's record and what it answers: a bool for init, activate and start,
        the status for process, and for process that continues, a block that was processed. */
    struct Step
    {
        Call call;
        // Not read for deactivate, stop and reset, which return nothing. For the calls that answer
        // with a bool, any value other than 0 means true.
        double answer = 0.0;
        double sampleRate = 44100.0;
        uint32_t maxFrames = frames;
    };

    // The calls go straight to the plug-in's record, so a wrong order reaches the plug-in as
    // written. Mismatches are not fatal: the later steps still run, and where names the row and
    // step that failed.
    void run (ClapTestHost& host, const Step& step, const std::string& where)
    {
        const auto* const p = host.getPlugin();

        switch (step.call)
        {
            case Call::init:
                EXPECT_EQ (p->init (p), step.answer != 0.0) << where;
                break;
            case Call::activate:
                EXPECT_EQ (p->activate (p, step.sampleRate, 1, step.maxFrames), step.answer != 0.0) << where;
                break;
            case Call::deactivate:
                p->deactivate (p);
                break;
            case Call::start:
                EXPECT_EQ (p->start_processing (p), step.answer != 0.0) << where;
                break;
            case Call::stop:
                p->stop_processing (p);
                break;
            case Call::reset:
                p->reset (p);
                break;
            case Call::process:
            {
                const auto [status, swapped] = processSwapBlock (host);
                EXPECT_EQ (status, (clap_process_status) step.answer) << where;
                // Checked both ways: a block that continues must be swapped, and one answered with
                // an error must not come out as a swap.
                EXPECT_EQ (swapped, status == CLAP_PROCESS_CONTINUE) << where;
                break;
            }
        }
    }

    TEST (ClapLifecycle, CallsInUnusualOrdersAreAnsweredAsTheyShouldBe)
    {
        // A Step holds its answer as a double, so yes, no and the process statuses are all given
        // as one here.
        constexpr double yes = 1.0, no = 0.0;
        constexpr auto error = (double) CLAP_PROCESS_ERROR, processed = (double) CLAP_PROCESS_CONTINUE;
        const Step activate{ Call::activate, yes }, start{ Call::start, yes };
        const Step deactivate{ Call::deactivate }, stop{ Call::stop }, reset{ Call::reset };
        // For steps with a rate or block size of their own; the answer comes last here but second
        // in Step.
        const auto activateAt = [] (double rate, uint32_t maxFrames, double answer) {
            return Step{ Call::activate, answer, rate, maxFrames };
        };

        // Each row starts from an instance that is already initialised, which is why init again is
        // answered with no. Many rows end with a block, to show whether the calls before it left
        // the instance active. The block size limit is tested on both sides: 0x80000000 is
        // 2147483648, one more than a 32-bit int holds, and is refused; 0x7fffffff is 2147483647
        // and is accepted.
        const struct
        {
            const char* what;
            std::vector<Step> steps;
        } table[] = {
            { "process before activate",
              { { Call::process, error }, activate, { Call::process, processed } } },
            { "start before activate", { { Call::start, no }, { Call::process, error } } },
            { "process without start", { activate, { Call::process, processed } } },
            { "activate twice", { activate, activateAt (48000.0, 128, no), { Call::process, processed } } },
            { "deactivate before activate", { deactivate, activate, { Call::process, processed } } },
            { "deactivate twice", { activate, deactivate, deactivate, { Call::process, error }, activate } },
            { "deactivate while processing", { activate, start, deactivate, { Call::process, error } } },
            { "stop without start", { activate, stop, { Call::process, processed } } },
            { "start twice", { activate, start, start, { Call::process, processed }, stop, stop } },
            { "reset at any time", { reset, activate, reset, start, reset, { Call::process, processed } } },
            { "init again", { { Call::init, no }, activate, { Call::process, processed } } },
            { "a rate of 0", { activateAt (0.0, frames, no), { Call::process, error } } },
            { "a negative rate", { activateAt (-44100.0, frames, no), { Call::process, error } } },
            { "a rate that is no number",
              { activateAt (std::numeric_limits<double>::quiet_NaN(), frames, no),
                { Call::process, error } } },
            { "a largest block of 0 frames", { activateAt (44100.0, 0, no), { Call::process, error } } },
            { "a largest block beyond an int",
              { activateAt (44100.0, 0x80000000u, no), activateAt (44100.0, 0x7fffffffu, yes) } },
            // Left active and processing; the host's destructor destroys it without a deactivate.
            { "destroyed while processing", { activate, start, { Call::process, processed } } },
        };

        // A new host for each row keeps one sequence from affecting the next.
        for (const auto& row : table)
        {
            ClapTestHost host (ClapPlugin::path());
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (host.loadState (swapState));

            // Steps are counted from 1 in the message, so step 2 is row.steps[1].
            for (size_t i = 0; i < row.steps.size(); ++i)
                run (host, row.steps[i], std::string (row.what) + ", step " + std::to_string (i + 1));

            // The instance goes in whatever state the row left it, which for several rows is still
            // active.
            host.destroy();
        }
    }

    TEST (ClapLifecycle, AnInstanceIsDestroyedOnceWithOrWithoutInit)
    {
        // This host lends its factory and its host record; the instances under test are made
        // beside its own.
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& factory = host.getFactory();

        for (const bool initialised : { false, true })
        {
            // create_plugin alone does not initialise, so the test decides whether init is called.
            const auto* const plugin =
                factory.create_plugin (&factory, &host.getHost(), BrindleIdentity::clapId);
            ASSERT_NE (plugin, nullptr);

            if (initialised)
            {
                ASSERT_TRUE (plugin->init (plugin));
                EXPECT_TRUE (plugin->activate (plugin, 44100.0, 1, 256));
            }
            else
            {
                // The instance exists but must refuse to be activated, and destroy must still work
                // on it afterwards.
                EXPECT_FALSE (plugin->activate (plugin, 44100.0, 1, 256)) << "init comes first";
            }

            // The record is gone after the first call, so the second goes through a copy of the
            // function; it must find no instance to free again.
            const auto destroy = plugin->destroy;
            destroy (plugin);
            destroy (plugin);
        }

        // Shows that the repeated destroys left the plug-in able to make and run another instance.
        // Here the state is loaded after activation, the reverse of the other tests, and must
        // still apply to the next block.
        ClapTestHost after (ClapPlugin::path());
        ASSERT_TRUE (after.isLoaded()) << after.getError();
        ASSERT_TRUE (after.activate (44100.0, frames));
        ASSERT_TRUE (after.loadState (swapState));
        EXPECT_EQ (processSwapBlock (after), processedAndSwapped);
    }

    // JUCE's GUI services start with the first instance and stop with the last, in any order.
    TEST (ClapLifecycle, InstancesMadeAndDestroyedInAnyOrder)
    {
        std::vector<std::unique_ptr<ClapTestHost>> hosts;
        // The assertions return from the lambda only, so a failure is recorded but the test goes
        // on.
        const auto add = [&hosts]
        {
            // Held by pointer, so each host keeps its address while the vector grows and closes
            // its gaps.
            hosts.push_back (std::make_unique<ClapTestHost> (ClapPlugin::path()));
            auto& host = *hosts.back();
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (host.loadState (swapState));
            ASSERT_TRUE (host.activate (48000.0, frames));
        };

        // The first round ends with no instance from this list left, so the second has to start
        // again from there.
        for (int round = 0; round < 2; ++round)
        {
            for (int i = 0; i < 4; ++i)
                add();

            // The second index counts after the first removal. From A, B, C, D this takes B and
            // leaves A, C, D; index 2 is then D, which leaves A and C. The add makes it A, C, E,
            // so an instance is also made while older ones live on.
            hosts.erase (hosts.begin() + 1);
            hosts.erase (hosts.begin() + 2);
            add();

            for (auto& host : hosts)
                EXPECT_EQ (processSwapBlock (*host), processedAndSwapped) << "round " << round;

            // The last instance of the round goes first-made last.
            while (!hosts.empty())
                hosts.erase (hosts.begin());
        }
    }

    TEST (ClapLifecycle, InstancesMadeAndDestroyedOnSeveralThreads)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& factory = host.getFactory();
        // Both threads add to it, so it has to be atomic.
        std::atomic<int> made{ 0 };

        // Runs on both threads at once and shares the factory and the host record by reference.
        // Failures are not asserted here but lower the count, which the test's own thread checks.
        const auto work = [&]
        {
            for (int i = 0; i < 10; ++i)
            {
                const auto* const plugin =
                    factory.create_plugin (&factory, &host.getHost(), BrindleIdentity::clapId);

                // Skipping leaves this instance out of the count, so the total falls short of 20.
                if (plugin == nullptr)
                    continue;

                // activate is called only if init succeeded, and the instance is destroyed below
                // in either case.
                if (plugin->init (plugin) && plugin->activate (plugin, 44100.0, 1, 128))
                    ++made;

                plugin->destroy (plugin);
            }
        };

        std::thread first (work), second (work);
        // Both threads must have ended before the count is read and before the locals they refer
        // to go out of scope.
        first.join();
        second.join();
        // Two threads with ten instances each, all of them initialised and activated.
        EXPECT_EQ (made, 20);
    }

    // A null record, or one whose instance pointer is null, gets false, 0 or null from every call.
    TEST (ClapLifecycle, NullArgumentsAreAnsweredWithNothing)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& real = *host.getPlugin();
        // A copy with the same functions but no instance behind it; the host's own record stays
        // unchanged.
        auto empty = real;
        empty.plugin_data = nullptr;
        const auto* const ports = host.getExtension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        const auto* const latency = host.getExtension<clap_plugin_latency> (CLAP_EXT_LATENCY);
        ASSERT_NE (ports, nullptr);
        ASSERT_NE (latency, nullptr);

        // The casts give both pointers one type, which the braced list needs to be iterated over.
        for (const clap_plugin* const p :
             { static_cast<const clap_plugin*> (nullptr), static_cast<const clap_plugin*> (&empty) })
        {
            SCOPED_TRACE (p == nullptr ? "a null record" : "a record without an instance");
            clap_audio_port_info info{};
            EXPECT_FALSE (real.init (p));
            EXPECT_FALSE (real.activate (p, 44100.0, 1, frames));
            EXPECT_FALSE (real.start_processing (p));
            // The process argument is null as well, so the plug-in has to answer before reading
            // it.
            EXPECT_EQ (real.process (p, nullptr), CLAP_PROCESS_ERROR);
            EXPECT_EQ (real.get_extension (p, CLAP_EXT_STATE), nullptr);
            EXPECT_EQ (ports->count (p, true), 0u);
            EXPECT_FALSE (ports->get (p, 0, true, &info));
            EXPECT_EQ (latency->get (p), 0u);
            // From here on the calls return nothing; coming back from them is what is tested.
            real.stop_processing (p);
            real.reset (p);
            real.deactivate (p);
            real.on_main_thread (p);
            // The second record is a local variable, so destroy must not try to free what it is
            // given.
            real.destroy (p);
        }

        // The instance itself is still there.
        EXPECT_EQ (real.get_extension (&real, CLAP_EXT_STATE), host.getExtension<void> (CLAP_EXT_STATE));
        // This instance had not been activated before, so true shows that the calls above neither
        // activated nor destroyed it.
        EXPECT_TRUE (real.activate (&real, 44100.0, 1, frames));
    }
} // namespace

/*
 * Calls the VST2 binding directly in the test's process, through the AEffect that createInstance
 * returns. A processor that throws on demand shows what a host gets when a request fails: zero,
 * silence or a null effect. The remaining tests leave the switch off and follow the editor's
 * lifetime and the choice of message thread. The switch and the pointer to the newest processor
 * are static, so they are shared by all instances, and each FailingInstance clears the switch when
 * it is destroyed.
 */
#include "core/BrindleAudioProcessor.h"
#include "formats/vst2/VstBinding.h"
#include "hosts/VersionOnlyHost.h"

#include <gtest/gtest.h>

#include <array>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    using namespace vst;

    /** Throws from the requests a host can reach, when told to: the way an allocation failure
        deep inside a request would surface.
    */
    struct FailingProcessor : public BrindleAudioProcessor
    {
        FailingProcessor() { latest = this; }

        void getStateInformation (juce::MemoryBlock& data) override
        {
            // Throwing before the base class runs leaves data as it was.
            failIfAsked();
            BrindleAudioProcessor::getStateInformation (data);
        }

        void setStateInformation (const void* data, int size) override
        {
            failIfAsked();
            BrindleAudioProcessor::setStateInformation (data, size);
        }

        // The base class is not called: with the switch off this does nothing and succeeds.
        void prepareToPlay (double, int) override { failIfAsked(); }

        juce::AudioProcessorEditor* createEditor() override
        {
            failIfAsked();
            return BrindleAudioProcessor::createEditor();
        }

        static void failIfAsked()
        {
            if (failing)
                throw std::bad_alloc();
        }

        // Static, because the binding makes the processor itself and a test sets the switch
        // without holding the object.
        static inline bool failing = false;
        // The processor made last. It is valid only while the instance that owns it is open, so
        // tests read it right after making their FailingInstance.
        static inline FailingProcessor* latest = nullptr;
    };

    std::unique_ptr<BrindleAudioProcessor> makeFailingProcessor()
    {
        return std::make_unique<FailingProcessor>();
    }

    // Fails before there is any processor, unlike FailingProcessor, whose construction succeeds.
    std::unique_ptr<BrindleAudioProcessor> failToMakeProcessor() { throw std::bad_alloc(); }

    /** An instance made in this process, whose processor fails while failing is set. */
    class FailingInstance
    {
    public:
        FailingInstance()
            : effect (*VstBinding::createInstance (VersionOnlyHost::callback, makeFailingProcessor))
        {
        }

        ~FailingInstance()
        {
            // Cleared before closing, so that effClose runs without a forced failure and the next
            // instance starts with the switch off. The effect must not be used after effClose.
            FailingProcessor::failing = false;
            dispatch (effClose);
        }

        intptr_t dispatch (int32_t opcode, intptr_t value = 0, void* ptr = nullptr)
        {
            return effect.dispatcher (&effect, opcode, 0, value, ptr, 0.0f);
        }

        vst::AEffect& effect;
    };

    // Sends each request to a processor that throws. The exception must stay inside the binding,
    // and the pointers meant for results must stay null.
    TEST (VstBindingFailures, AnExceptionInARequestReachesTheHostAsZero)
    {
        juce::MemoryBlock state;
        // A valid state from an ordinary processor, so that effSetChunk has no other reason to
        // return 0 than the exception.
        BrindleAudioProcessor().getStateInformation (state);
        void* chunk = nullptr;
        ERect* rect = nullptr;

        const struct
        {
            const char* name;
            int32_t opcode;
            intptr_t value;
            void* ptr;
        } table[] = {
            { "effGetChunk", effGetChunk, 0, &chunk },
            { "effSetChunk", effSetChunk, (intptr_t) state.getSize(), state.getData() },
            { "effMainsChanged", effMainsChanged, 1, nullptr },
            { "effEditGetRect", effEditGetRect, 0, &rect },
            { "effEditOpen", effEditOpen, 0, nullptr },
        };

        for (const auto& row : table)
        {
            // A new instance for each row keeps one failed request from affecting the next. The
            // switch goes on only after construction, and the destructor turns it off at the end
            // of each pass.
            FailingInstance instance;
            FailingProcessor::failing = true;
            EXPECT_EQ (instance.dispatch (row.opcode, row.value, row.ptr), 0) << row.name;
        }

        EXPECT_EQ (chunk, nullptr);
        EXPECT_EQ (rect, nullptr);
    }

    // No effMainsChanged is sent, so the test relies on processReplacing to prepare the processor
    // itself, and that is where the exception arises.
    TEST (VstBindingFailures, AResumeThatThrowsLeavesTheOutputSilent)
    {
        FailingInstance instance;
        FailingProcessor::failing = true;

        std::vector<float> left (8, 0.5f), right (8, -0.25f);
        std::array<float*, 2> channels{ left.data(), right.data() };
        // Input and output are the same buffers, so a block that was merely skipped would still
        // hold 0.5 and -0.25 instead of zeros.
        instance.effect.processReplacing (&instance.effect, channels.data(), channels.data(), 8);

        EXPECT_EQ (left, std::vector<float> (8, 0.0f));
        EXPECT_EQ (right, std::vector<float> (8, 0.0f));

        // Once the processor can be prepared, the next block is processed.
        FailingProcessor::failing = false;
        // The silent block wiped the input, so left is filled again. The right channel stays at 0,
        // and the processor's initial state is expected to pass left through as 0.5.
        std::fill (left.begin(), left.end(), 0.5f);
        instance.effect.processReplacing (&instance.effect, channels.data(), channels.data(), 8);
        EXPECT_EQ (left, std::vector<float> (8, 0.5f));
    }

    // The factory's exception must not leave createInstance; the caller sees only a null pointer.
    TEST (VstBindingFailures, AnEntryWhoseProcessorCannotBeMadeGivesNull)
    {
        EXPECT_EQ (VstBinding::createInstance (VersionOnlyHost::callback, failToMakeProcessor), nullptr);
    }

    //==============================================================================
    /** A desktop window of this process, standing in for the host's. */
    struct HostWindow : public juce::Component
    {
        HostWindow()
        {
            // Being on the desktop gives the component a native window, and so a handle to pass to
            // effEditOpen. The window goes away with the object.
            setSize (400, 200);
            addToDesktop (0);
        }
    };

    // Asks for the editor's size in three situations: before any editor is open, while one is open
    // and after it has closed. Only the second may leave the processor with an active editor.
    TEST (VstBindingEditorRect, TheMeasuredEditorIsNotKeptAndTheOpenOneIsMeasured)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "the editor's tooltips are windows of their own";

        FailingInstance instance;
        auto& processor = *FailingProcessor::latest;
        ERect* rect = nullptr;

        ASSERT_NE (instance.dispatch (effEditGetRect, 0, &rect), 0);
        EXPECT_EQ (processor.getActiveEditor(), nullptr) << "an editor that nothing shows was kept";
        EXPECT_EQ (rect->right, 324);
        EXPECT_EQ (rect->bottom, 140);

        // An editor that is open is the one measured; asking builds no other.
        const HostWindow window;
        ASSERT_EQ (instance.dispatch (effEditOpen, 0, window.getWindowHandle()), 1);
        auto* const shown = processor.getActiveEditor();
        ASSERT_NE (shown, nullptr);
        ASSERT_NE (instance.dispatch (effEditGetRect, 0, &rect), 0);
        // The same pointer as before the request shows that the open editor was neither replaced
        // nor closed by the measuring.
        EXPECT_EQ (processor.getActiveEditor(), shown);
        EXPECT_EQ (rect->right, shown->getWidth());

        instance.dispatch (effEditClose);
        // The result is not checked here; what matters is that measuring again leaves no editor
        // behind.
        instance.dispatch (effEditGetRect, 0, &rect);
        EXPECT_EQ (processor.getActiveEditor(), nullptr) << "a measure after closing kept an editor";
    }

    TEST (VstBindingEditorOpen, AnOpenThatFailsKeepsNoEditor)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "the editor's tooltips are windows of their own";

        FailingInstance instance;
        auto& processor = *FailingProcessor::latest;
        // The temporary HostWindow is destroyed at the end of this statement, so the handle is
        // that of a window that no longer exists.
        void* const closedWindow = HostWindow().getWindowHandle();
        const std::pair<const char*, void*> missing[] = { { "no window", nullptr },
                                                          { "a closed window", closedWindow } };

        // Both rows use one instance, so the second open also runs on a binding that has already
        // refused one.
        for (const auto& [name, handle] : missing)
        {
            SCOPED_TRACE (name);
            EXPECT_EQ (instance.dispatch (effEditOpen, 0, handle), 0);
            EXPECT_EQ (processor.getActiveEditor(), nullptr) << "an editor that nothing shows was kept";
        }
    }

    //==============================================================================
    TEST (VstBindingMessageThread, TheThreadThatSendsEditorRequestsBecomesTheMessageThread)
    {
        FailingInstance instance;
        auto& messageManager = *juce::MessageManager::getInstance();

        for (const auto opcode : { effEditIdle, effEditClose })
        {
            SCOPED_TRACE (opcode);
            bool claimed = false;
            // The question is asked on the new thread, because isThisTheMessageThread answers for
            // its caller.
            std::thread ui (
                [&]
                {
                    instance.dispatch (opcode);
                    claimed = messageManager.isThisTheMessageThread();
                });
            // Joining first makes it safe to read claimed, a plain bool written by the other
            // thread.
            ui.join();

            EXPECT_TRUE (claimed);
            EXPECT_FALSE (messageManager.isThisTheMessageThread());

            // The test's own thread takes it back, as the rest of this program needs.
            instance.dispatch (opcode);
            EXPECT_TRUE (messageManager.isThisTheMessageThread());
        }
    }
} // namespace

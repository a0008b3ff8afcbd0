#include "formats/vst2/VstBinding.h"
#include "hosts/VersionOnlyHost.h"
#include "toolkit/AutoDeletedLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    /** An instance made in this process, whose JUCE is the test's own. */
    class Instance
    {
    public:
        Instance()
            : effect (*VstBinding::createInstance (VersionOnlyHost::callback))
        {
        }

        ~Instance() { dispatch (vst::effClose); }

        /** Asking for the rectangle builds the editor window, as it does in a host. */
        void buildEditor()
        {
            vst::ERect* rect = nullptr;
            ASSERT_NE (dispatch (vst::effEditGetRect, &rect), 0);
        }

        void closeEditor() { dispatch (vst::effEditClose); }

    private:
        intptr_t dispatch (int32_t opcode, void* ptr = nullptr)
        {
            return effect.dispatcher (&effect, opcode, 0, 0, ptr, 0.0f);
        }

        vst::AEffect& effect;
    };

    juce::LookAndFeel* installedLook()
    {
        auto* const look = &juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_NE (dynamic_cast<AutoDeletedLookAndFeel*> (look), nullptr)
            << "the plug-in's look is the default";
        return look;
    }

    TEST (EditorLifecycle, InstancesShareOneLookUntilTheLastInstanceCloses)
    {
        // A colour no look-and-feel sets, to tell the old object from a new one at the same address.
        constexpr int markerColourId = 0x7e570002;
        ASSERT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr) << "the binding starts JUCE";

        {
            Instance first, second;
            first.buildEditor();
            auto* const shared = installedLook();
            second.buildEditor();
            EXPECT_EQ (installedLook(), shared);

            first.closeEditor();
            second.closeEditor();
            EXPECT_EQ (installedLook(), shared) << "closed editors leave the look in place";
            shared->setColour (markerColourId, juce::Colours::red);
        }

        EXPECT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr)
            << "the last instance shut JUCE down";

        Instance fresh;
        fresh.buildEditor();
        EXPECT_FALSE (installedLook()->isColourSpecified (markerColourId)) << "a new look was made";
    }
} // namespace

/*
 * Tests that a shared look-and-feel is the same object on repeated calls, and that shutting JUCE's
 * GUI down while it is the default leads to a new, usable one. The fixture routes JUCE's log to a
 * collector during each test and fails the test if an assertion was logged, so misuse inside JUCE
 * shows even where the direct checks pass.
 */
#include "toolkit/AutoDeletedLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    /** Collects the JUCE assertions that this build logs instead of compiling them out. */
    class AssertionLog : public juce::Logger
    {
    public:
        juce::StringArray assertions;

    private:
        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion"))
                assertions.add (message);
        }
    };

    class AutoDeletedLookAndFeelLifecycle : public ::testing::Test
    {
    protected:
        void SetUp() override { juce::Logger::setCurrentLogger (&log); }

        void TearDown() override
        {
            // JUCE does not own the logger, so it has to be taken out before log goes with the
            // fixture.
            juce::Logger::setCurrentLogger (nullptr);
            EXPECT_TRUE (log.assertions.isEmpty()) << log.assertions.joinIntoString (", ");
        }

        AssertionLog log;
    };

    TEST_F (AutoDeletedLookAndFeelLifecycle, GivesTheSameObjectEveryTime)
    {
        auto* const first = AutoDeletedLookAndFeel::getInstance();

        ASSERT_NE (first, nullptr);
        EXPECT_EQ (AutoDeletedLookAndFeel::getInstance(), first);
    }

    TEST_F (AutoDeletedLookAndFeelLifecycle, ShutdownWhileDefaultLeadsToAFreshInstanceAfterRestart)
    {
        // A colour no look-and-feel sets, to tell the old object from one at the same address.
        constexpr int markerColourId = 0x7e570001;
        auto* const old = AutoDeletedLookAndFeel::getInstance();
        old->setColour (markerColourId, juce::Colours::red);
        juce::LookAndFeel::setDefaultLookAndFeel (old);

        juce::shutdownJuce_GUI();
        juce::initialiseJuce_GUI();

        // From the shutdown on, old is only a stale pointer and must not be followed.
        auto* const fresh = AutoDeletedLookAndFeel::getInstance();
        ASSERT_NE (fresh, nullptr);
        EXPECT_FALSE (fresh->isColourSpecified (markerColourId));
        EXPECT_EQ (AutoDeletedLookAndFeel::getInstance(), fresh);

        juce::LookAndFeel::setDefaultLookAndFeel (fresh);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), fresh);

        bool delivered = false;
        juce::MessageManager::callAsync ([&delivered] { delivered = true; });
        // callAsync only queues the message, so the loop has to turn before delivered can change.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_TRUE (delivered);
    }
} // namespace

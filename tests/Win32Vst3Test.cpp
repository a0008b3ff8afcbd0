#include "TestHost.h"
#include "Vst3ViewSize.h"
#include "core/BrindleIdentity.h"
#include "hosts/Vst3TestHost.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/* Brindle.vst3 as a Windows host loads it: from its bundle with LoadLibrary and InitDll, its view
   attached to a Win32 window as an HWND. */
namespace
{
    using namespace std::chrono_literals;
    using Vst3Bundle::Bytes;
    using Vst3Bundle::Coefficients;
    using Vst3ViewSize::Size;

    constexpr auto patience = 5s;

    const Coefficients swap{ "0", "1", "1", "0" };

    std::unique_ptr<Vst3TestHost> loadedHost()
    {
        auto host = std::make_unique<Vst3TestHost> (Vst3Bundle::path());
        EXPECT_TRUE (host->isLoaded()) << host->getError();
        return host;
    }

    TEST (Win32Vst3, TheFactoryNamesTheIdentitysPluginAndVendorWithOneStereoBusEachWay)
    {
        const auto host = loadedHost();
        ASSERT_TRUE (host->isLoaded());

        EXPECT_EQ (host->getClassName(), BrindleIdentity::name);
        EXPECT_EQ (host->getClassVendor(), BrindleIdentity::vendor);
        EXPECT_EQ (host->getAudioBusChannels (true), std::vector<int>{ 2 });
        EXPECT_EQ (host->getAudioBusChannels (false), std::vector<int>{ 2 });
    }

    TEST (Win32Vst3, TheSwapStateGivesEachOutputTheOtherInputBitExactly)
    {
        const auto host = loadedHost();
        ASSERT_TRUE (host->isLoaded());
        ASSERT_TRUE (host->setState (Vst3Bundle::blobOf (swap))) << host->getError();
        Vst3TestHost::Channels input;

        for (int i = 0; i < 256; ++i)
        {
            input[0].push_back ((float) i / 256.0f - 0.5f);
            input[1].push_back (0.25f - (float) (i % 7) / 8.0f);
        }

        const auto output = host->process (input);

        EXPECT_EQ (output[0], input[1]) << host->getError();
        EXPECT_EQ (output[1], input[0]);
    }

    /** The blob at the head of a state that JUCE's wrapper wrote, as its trailer delimits it: 8
        zero bytes, the private tree, the tree's size in 8 bytes and the identifier. Empty if the
        state ends otherwise. */
    Bytes blobOfWrittenState (const Bytes& state)
    {
        const std::string identifier = "JUCEPrivateData";
        const auto sizeAndIdentifier = 8 + identifier.size();

        if (state.size() < 8 + sizeAndIdentifier
            || !std::equal (identifier.rbegin(), identifier.rend(), state.rbegin()))
            return {};

        uint64_t treeSize = 0;

        for (size_t i = 0; i < 8; ++i)
            treeSize |= (uint64_t) state[state.size() - sizeAndIdentifier + i] << (8 * i);

        if (treeSize > state.size() - sizeAndIdentifier - 8)
            return {};

        const auto blobSize = state.size() - sizeAndIdentifier - treeSize - 8;
        return Bytes (state.begin(), state.begin() + (std::ptrdiff_t) blobSize);
    }

    // Hosts keep a project's state as the plug-in gives it; Brindle.dll's chunk and Brindle.vst3's
    // blob are one format, so that either format reads what the other wrote.
    TEST (Win32Vst3State, TheBlobIsTheDllsChunkForTheSameCoefficientsAndASetStateComesBack)
    {
        const Coefficients states[] = { { "1", "0", "0", "1" }, swap, { "0.5", "-0.25", "1.5", "0" } };
        const auto host = loadedHost();
        const auto dll = TestHost::createInstance();
        ASSERT_TRUE (host->isLoaded());
        ASSERT_NE (dll, nullptr);

        for (const auto& coefficients : states)
        {
            SCOPED_TRACE (coefficients[0] + " " + coefficients[1] + " " + coefficients[2] + " "
                          + coefficients[3]);
            dll->setChunk (Vst3Bundle::blobOf (coefficients));
            ASSERT_TRUE (host->setState (Vst3Bundle::blobOf (coefficients))) << host->getError();
            const auto state = host->getState();

            EXPECT_EQ (Vst3Bundle::coefficientsOf (state), coefficients);
            EXPECT_EQ (blobOfWrittenState (state), dll->getChunk());

            const auto other = loadedHost();
            ASSERT_TRUE (other->setState (state)) << other->getError();
            EXPECT_EQ (other->getState(), state);
        }
    }

    /** The view of one instance attached to a Win32 window of the size its getSize gave. */
    class Win32Vst3Editor : public ::testing::Test
    {
    protected:
        void SetUp() override { openTheEditorOfANewInstance(); }

        void openTheEditorOfANewInstance()
        {
            host = loadedHost();
            ASSERT_TRUE (host->isLoaded());
            ASSERT_TRUE (host->openEditor()) << host->getError();
        }

        std::unique_ptr<Vst3TestHost> host;
    };

    TEST_F (Win32Vst3Editor, OpensAt324x140)
    {
        EXPECT_EQ (host->askViewSize(), Size (324, 140));
        EXPECT_EQ (host->getViewSize(), Size (324, 140));
        EXPECT_EQ (Vst3ViewSize::idleUntilTheViewsWindowIs (*host, { 324, 140 }, patience),
                   (std::vector<Size>{ { 324, 140 } }));
    }

    TEST_F (Win32Vst3Editor, TheContentScaleFactorScalesTheViewAndItsWindow)
    {
        struct Scale
        {
            float factor;
            Size size;
        };

        const Scale scales[] = { { 1.0f, { 324, 140 } }, { 1.5f, { 486, 210 } }, { 2.0f, { 648, 280 } } };

        for (const auto& scale : scales)
        {
            ASSERT_NO_FATAL_FAILURE (openTheEditorOfANewInstance());
            Vst3ViewSize::expectTheFactorToGive (*host, scale.factor, scale.size, patience);
        }
    }
} // namespace

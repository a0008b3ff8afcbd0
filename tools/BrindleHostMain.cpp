// brindle-host: loads a VST 2.4 library the way a host does and drives it from the command line.
#include "CommandArguments.h"
#include "EditorScreenshot.h"
#include "EffectInfo.h"
#include "HexDump.h"
#include "PluginHost.h"
#include "PresetChunk.h"
#include "TestSignal.h"
#include "WavRenderer.h"
#include "WavSummary.h"
#include "core/BrindleIdentity.h"

#include <algorithm>
#include <iostream>

namespace
{
    // The first word of each usage text is also the command's name, cut out by command(), so
    // changing it here renames the command.
    constexpr const char* infoUsage = "info LIB";
    constexpr const char* renderUsage = "render LIB IN.wav OUT.wav [--preset FILE.xml] [--block N]";
    constexpr const char* chunkGetUsage = "chunk-get LIB OUT.bin";
    constexpr const char* chunkSetUsage = "chunk-set LIB IN.bin";
    constexpr const char* screenshotUsage = "screenshot LIB OUT.png [--scale F]";
    constexpr const char* toneUsage = "tone OUT.wav [--seconds S] [--rate HZ]";
    constexpr const char* statsUsage = "stats FILE.wav";

    // The block size render works with when --block is absent, and below it the largest one it
    // accepts, 65536.
    constexpr int defaultBlockSize = 512;
    constexpr int maxBlockSize = 1 << 16;

    void info (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, infoUsage, 1);
        const PluginHost host (args.getFile (0));
        std::cout << EffectInfo::describe (host.getInstance());
    }

    // The preset is read before the library is loaded, so a preset that cannot be read ends the
    // command early. The chunk goes in before rendering starts, since it decides the state the
    // whole file is rendered with.
    void render (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, renderUsage, 3, { "--preset", "--block" });
        const auto blockSize = args.getIntegerOption ("--block", defaultBlockSize, 1, maxBlockSize);
        const auto presetPath = args.getOption ("--preset");
        // An empty vector stands for "no preset": setChunk is then skipped and the plug-in renders
        // in the state it starts with. A relative path is resolved against the working directory,
        // an absolute one is taken as it is.
        const auto preset =
            presetPath.isEmpty()
                ? std::vector<unsigned char>()
                : PresetChunk::read (juce::File::getCurrentWorkingDirectory().getChildFile (presetPath));

        const PluginHost host (args.getFile (0));

        // A plug-in may ignore a preset or take only part of it: say what it holds now.
        if (!preset.empty())
        {
            host.getInstance().setChunk (preset);
            std::cerr << "state in effect: " << PresetChunk::describeState (host.getInstance().getChunk())
                      << std::endl;
        }

        WavRenderer (host.getInstance(), blockSize).render (args.getFile (1), args.getFile (2));
    }

    void chunkGet (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, chunkGetUsage, 2);
        const PluginHost host (args.getFile (0));
        const auto chunk = host.getInstance().getChunk();
        const auto file = args.getFile (1);

        // JUCE writes to a temporary file first, so a failed write leaves an existing file as it
        // was. fail() throws, so the success message below is not reached after a failure.
        if (!file.replaceWithData (chunk.data(), chunk.size()))
            juce::ConsoleApplication::fail ("cannot write " + file.getFullPathName());

        std::cout << "wrote " << (juce::int64) chunk.size() << " bytes to " << file.getFullPathName()
                  << std::endl;
    }

    void chunkSet (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, chunkSetUsage, 2);
        const auto file = args.getFile (1);
        juce::MemoryBlock data;

        // Checked before the library is loaded. existsAsFile() is false for a folder too, so that
        // ends here with the same message.
        if (!file.existsAsFile() || !file.loadFileAsData (data))
            juce::ConsoleApplication::fail ("cannot read the chunk " + file.getFullPathName());

        const PluginHost host (args.getFile (0));
        // The two pointers passed on mark the start and one past the end of the data, so an empty
        // file is sent as a chunk of no bytes.
        const auto* const bytes = static_cast<const unsigned char*> (data.getData());
        host.getInstance().setChunk ({ bytes, bytes + data.getSize() });
        std::cout << "chunk read back: " << HexDump::format (host.getInstance().getChunk());
    }

    void screenshot (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, screenshotUsage, 2, { "--scale" });
        // An omitted option and an explicit --scale 1 can give the same number, so the test below
        // goes by the option's text instead. Without --scale the plug-in is never asked to scale;
        // with it, an answer of 0 ends the command before a picture is written.
        const auto scale = args.getPositiveOption ("--scale", 1.0, 4.0);
        const PluginHost host (args.getFile (0));

        // As a host on a high-density screen asks, before the editor opens.
        if (args.getOption ("--scale").isNotEmpty() && host.getInstance().setEditorScale ((float) scale) == 0)
            juce::ConsoleApplication::fail ("the plug-in takes no scale factor");

        EditorScreenshot::write (host.getInstance(), args.getFile (1));
    }

    // Loads no plug-in; its first file is the one to write.
    void tone (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, toneUsage, 1, { "--seconds", "--rate" });
        // Length comes before rate. Both values come from the same function, so swapping them
        // would still compile.
        TestSignal::write (args.getFile (0),
                           args.getPositiveOption ("--seconds", 2.0, 3600.0),
                           args.getPositiveOption ("--rate", 48000.0, 768000.0));
    }

    void stats (const juce::ArgumentList& arguments)
    {
        const CommandArguments args (arguments, statsUsage, 1);
        std::cout << WavSummary::describe (args.getFile (0));
    }

    // Builds the entry JUCE lists and runs. The whole usage text serves as the argument
    // description in the help, and the empty braces leave the long description blank.
    juce::ConsoleApplication::Command command (const char* usage,
                                               const char* description,
                                               std::function<void (const juce::ArgumentList&)> run)
    {
        // "render LIB IN.wav ..." gives "render"; a text without a space would be kept whole.
        const auto name = juce::String (usage).upToFirstOccurrenceOf (" ", false, false);
        return { name, usage, description, {}, std::move (run) };
    }

    bool isCommand (const juce::ConsoleApplication& app, const juce::ArgumentList::Argument& argument)
    {
        const auto& commands = app.getCommands();
        // JUCE's comparison splits the option at each "|", so the single entry "help|--help"
        // matches either word.
        return std::any_of (commands.begin(),
                            commands.end(),
                            [&argument] (const auto& c) { return argument == c.commandOption; });
    }

    // Joins the names in the order they were added, giving "info|render|chunk-get" and so on. The
    // help entry already contains a "|", so its two spellings read like separate names.
    juce::String commandNames (const juce::ConsoleApplication& app)
    {
        juce::StringArray names;

        for (const auto& c : app.getCommands())
            names.add (c.commandOption);

        return names.joinIntoString ("|");
    }
} // namespace

// Registers the commands, then runs the one named by the first argument. Both the usage line and
// the check on that argument read the registered list, so a new command needs only its usage text,
// its function and an addCommand call here.
int main (int argc, char* argv[])
{
    juce::ConsoleApplication app;
    app.addCommand (command (infoUsage, "Prints the plug-in's identity, I/O and flags", info));
    app.addCommand (command (renderUsage,
                             "Runs a WAV file through the plug-in into a 32-bit float WAV file; the preset's "
                             "root element goes to the plug-in as its state chunk first",
                             render));
    app.addCommand (command (chunkGetUsage, "Writes the plug-in's state chunk into a file", chunkGet));
    app.addCommand (command (chunkSetUsage,
                             "Sends a file to the plug-in as its state chunk and prints the chunk read back",
                             chunkSet));
    app.addCommand (command (screenshotUsage,
                             "Opens the plug-in's editor on the X display, at the scale factor if one is "
                             "given, lets it paint and writes what it shows into a PNG file",
                             screenshot));
    app.addCommand (
        command (toneUsage,
                 "Writes a stereo test signal: 440 Hz at half scale left, 1000 Hz at quarter scale right",
                 tone));
    app.addCommand (command (statsUsage, "Prints a WAV file's format, levels and first frames", stats));
    // help2man makes the manual page from these two, as they print on the output stream.
    app.addHelpCommand ("help|--help",
                        "Usage: brindle-host COMMAND ARGUMENT...\n"
                        "Drives a VST 2.4 plug-in library from the command line, as a host does.\n\n"
                        "Commands:",
                        false);
    app.addVersionCommand ("--version", juce::String ("brindle-host ") + BrindleIdentity::versionString);

    // This constructor leaves out the program's name, so arguments[0] is the first word the user
    // typed.
    const juce::ArgumentList arguments (argc, argv);

    // With no arguments at all, arguments[0] is an empty argument that matches no command, so a
    // bare call also ends in the usage line and exit status 1.
    if (!isCommand (app, arguments[0]))
    {
        std::cerr << "usage: brindle-host " << commandNames (app) << " ..." << std::endl;
        return 1;
    }

    // Passing true demands the command as the first argument, in line with the check above. JUCE
    // catches what fail() throws in a command, prints its message and returns its code, which
    // becomes the exit status.
    return app.findAndRunCommand (arguments, true);
}

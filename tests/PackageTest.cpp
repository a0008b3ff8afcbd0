/*
 * Checks the built Debian package against the build it came from: its contents and permissions,
 * its control fields, its dependencies and how it behaves once installed. expectedFiles() maps
 * each path in the package to the build file behind it, and the tests compare that map with what
 * dpkg-deb lists and unpacks and with what dpkg installs. Dependencies are worked out from
 * evidence, namely linked libraries, sonames among a binary's strings and fonts mapped while
 * drawing, and are then looked up in this system's own dpkg database. The fixtures install into a
 * temporary root with its own dpkg state, so they need no root rights. The work is done by
 * command-line tools such as readelf, lintian, lv2ls, man and xvfb-run, which must be present.
 */
#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "embedding/EditorHolder.h"
#include "hosts/ClapTestHost.h"
#include "tests/ChildRun.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>

namespace
{
    // These four paths are macros that the build has to define, so the tests look at that build's
    // package and not at one installed on the system.
    const juce::File package (BRINDLE_PACKAGE_FILE);
    const juce::File hostTool (BRINDLE_HOST_TOOL);
    const juce::File hostManual (BRINDLE_HOST_MANUAL);
    const juce::File packageSources (BRINDLE_PACKAGE_SOURCES);

    using Paths = std::set<juce::String>;

    // Callers that compare the output exactly, such as controlField() and status(), pass false for
    // withErrors.
    ChildRun run (const juce::StringArray& command, bool withErrors = true)
    {
        return ChildRun::of (command, withErrors);
    }

    /** Each file the package should hold, by its path in the package, with the file it copies. */
    std::map<juce::String, juce::File> expectedFiles()
    {
        std::map<juce::String, juce::File> files;
        // Takes a single file or a whole bundle folder. A file is entered under the destination
        // itself; for a folder, each file below it is entered under the destination plus its
        // relative path. A source that does not exist adds nothing and raises no error here, which
        // is why a later test counts the binaries.
        const auto addTree = [&] (const juce::File& source, const juce::String& destination)
        {
            if (source.existsAsFile())
                files[destination] = source;

            // For a plain file this scan finds nothing, so the entry made above stays the only
            // one.
            for (const auto& file : source.findChildFiles (juce::File::findFiles, true))
                files[destination + "/" + file.getRelativePathFrom (source)] = file;
        };

        addTree (juce::File (BRINDLE_PLUGIN_PATH), "usr/lib/vst/Brindle.so");
        addTree (juce::File (BRINDLE_VST3_BUNDLE), "usr/lib/vst3/Brindle.vst3");
        addTree (juce::File (BRINDLE_LV2_BUNDLE), "usr/lib/lv2/Brindle.lv2");
        addTree (juce::File (BRINDLE_CLAP_PLUGIN), "usr/lib/clap/Brindle.clap");
        addTree (hostTool, "usr/bin/brindle-host");
        addTree (hostManual, "usr/share/man/man1/brindle-host.1.gz");

        // The presets are found by pattern and not by name, so a preset added to the folder is
        // expected in the package without a change here.
        for (const auto& preset :
             juce::File (BRINDLE_FACTORY_PRESETS).findChildFiles (juce::File::findFiles, false, "*.xml"))
            files["usr/share/brindle/presets/" + preset.getFileName()] = preset;

        for (const auto& preset :
             juce::File (BRINDLE_VST3_PRESETS).findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
            files["usr/share/vst3/presets/" + juce::String (BrindleIdentity::vendor) + "/"
                  + BrindleIdentity::name + "/" + preset.getFileName()] = preset;

        files["usr/share/doc/brindle/copyright"] = packageSources.getChildFile ("copyright");
        // The source is plain text while the packaged path ends in .gz; expectCopyOf() sees that
        // difference and decompresses before it compares.
        files["usr/share/doc/brindle/changelog.gz"] = packageSources.getChildFile ("changelog");
        return files;
    }

    Paths keysOf (const std::map<juce::String, juce::File>& files)
    {
        Paths paths;

        for (const auto& [path, source] : files)
            paths.insert (path);

        return paths;
    }

    /** The folders a package holding these files lists: each file's ancestors. */
    Paths foldersOf (const Paths& files)
    {
        Paths folders;

        // The loop takes a copy of each path because it shortens it step by step:
        // "usr/lib/vst/Brindle.so" adds "usr/lib/vst", "usr/lib" and "usr", then stops as no slash
        // is left. The package's top folder, "", is therefore never in the result.
        for (auto folder : files)
            while (folder.containsChar ('/'))
            {
                folder = folder.upToLastOccurrenceOf ("/", false, false);
                folders.insert (folder);
            }

        return folders;
    }

    /** Every file and folder under a folder, by its path from there. */
    Paths entriesUnder (const juce::File& folder)
    {
        Paths paths;

        // Links are not followed, so a link to a folder is listed as one entry and the walk stays
        // inside the folder.
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories,
                                                        true,
                                                        "*",
                                                        juce::File::FollowSymlinks::no))
            paths.insert (entry.getRelativePathFrom (folder));

        return paths;
    }

    // Compares the first four bytes with the ELF magic number. The order of the tests matters: the
    // stream is null when the file can't be opened, and the bytes are compared only once all four
    // were read, so an empty or very short file gives false.
    bool isElf (const juce::File& file)
    {
        const char magic[] = { 0x7f, 'E', 'L', 'F' };
        const auto stream = file.createInputStream();
        juce::MemoryBlock start;
        return stream != nullptr && stream->readIntoMemoryBlock (start, sizeof (magic)) == sizeof (magic)
               && std::memcmp (start.getData(), magic, sizeof (magic)) == 0;
    }

    /** readelf's report on a binary. */
    juce::StringArray readelf (const juce::String& option, const juce::File& binary)
    {
        // The -W option keeps each entry on one line, which the line-by-line searches of the
        // callers need. The exit code is not looked at: a failed run shows only as a report
        // without the expected lines, so callers check that something was found.
        return juce::StringArray::fromLines (
            run ({ "readelf", "-W", option, binary.getFullPathName() }, false).output);
    }

    // Returns the first build ID in the notes, or an empty string if there is none. Two binaries
    // without an ID would therefore compare equal, and expectCopyOf() first requires the source to
    // have one.
    juce::String buildId (const juce::File& binary)
    {
        for (const auto& line : readelf ("--notes", binary))
            if (line.contains ("Build ID:"))
                return line.fromFirstOccurrenceOf ("Build ID:", false, false).trim();

        return {};
    }

    juce::String decompressed (const juce::File& file)
    {
        // The decompressor is told to delete its source, so release() hands the stream over to it.
        // The format has to be named because the default expects a zlib header, not a gzip one.
        juce::GZIPDecompressorInputStream stream (file.createInputStream().release(),
                                                  true,
                                                  juce::GZIPDecompressorInputStream::gzipFormat);
        return stream.readEntireStreamAsString();
    }

    /** A file in the package is the build's own, or for a binary the build's stripped. */
    void expectCopyOf (const juce::File& packaged, const juce::File& source, const juce::String& path)
    {
        SCOPED_TRACE (path.toStdString());
        // A failed ASSERT returns from this function only, so the caller's loop still goes on to
        // the remaining files.
        ASSERT_TRUE (packaged.existsAsFile());

        // Decompresses only if packaging did the compressing. A source that is already .gz falls
        // through to the byte-for-byte comparison below.
        if (path.endsWith (".gz") && !source.hasFileExtension ("gz"))
            EXPECT_EQ (decompressed (packaged), source.loadFileAsString());
        else if (isElf (source))
        {
            // Stripping changes the bytes of a binary but keeps its build ID note, so the ID is
            // what ties the packaged file to the build's. It must not be empty, or the next check
            // would pass for two binaries that have none.
            EXPECT_NE (buildId (source), "");
            EXPECT_EQ (buildId (packaged), buildId (source)) << "not the build's binary";
            // The full symbol table, .symtab, is what stripping removes; the dynamic symbols that
            // the loader needs are in .dynsym and may stay.
            EXPECT_FALSE (readelf ("--section-headers", packaged).joinIntoString ("\n").contains (".symtab"))
                << "not stripped";
        }
        else
            EXPECT_TRUE (packaged.hasIdenticalContentTo (source));
    }

    // Both are kept as the listing prints them, for example "-rw-r--r--" and "root/root", so the
    // tests can compare them as plain text.
    struct ArchiveEntry
    {
        juce::String mode, owner;
    };

    /** dpkg-deb's listing of the package, by path without the leading "./" (the top is ""). */
    std::map<juce::String, ArchiveEntry> packageListing()
    {
        std::map<juce::String, ArchiveEntry> entries;
        const auto listing = run ({ "dpkg-deb", "--contents", package.getFullPathName() }, false);
        EXPECT_EQ (listing.exitCode, 0);

        // The end is trimmed because fromLines() would turn the last newline into an extra empty
        // line, which would fail the field count below.
        for (const auto& line : juce::StringArray::fromLines (listing.output.trimEnd()))
        {
            // MODE OWNER/GROUP SIZE DATE TIME PATH, where the VST3 presets' paths hold spaces.
            auto fields =
                juce::StringArray::fromTokens (line.upToFirstOccurrenceOf (" ./", false, false), " ", "");
            // The size column is padded with spaces, and each extra space gives an empty token
            // that would upset the count of five.
            fields.removeEmptyStrings();
            EXPECT_EQ (fields.size(), 5) << line;
            EXPECT_TRUE (line.contains (" ./")) << line;

            // A malformed line was already reported above; skipping it keeps the indexing valid.
            // The path is what follows the first " ./", so spaces in it survive. The trailing
            // slash of a folder is cut: "./usr/lib/" is stored as "usr/lib", and "./" as "".
            if (fields.size() == 5)
                entries[line.fromFirstOccurrenceOf (" ./", false, false).trimCharactersAtEnd ("/")] = {
                    fields[0],
                    fields[1]
                };
        }

        return entries;
    }

    /** A field of the package's control file. */
    juce::String controlField (const juce::String& name)
    {
        // Asked for a single field, dpkg-deb prints its value without the name. A long description
        // keeps its line breaks; only the ends are trimmed.
        return run ({ "dpkg-deb", "--field", package.getFullPathName(), name }, false).output.trim();
    }

    /** The packages Depends names, without their versions. */
    Paths dependedOn()
    {
        Paths depends;

        // Cuts each clause at its first space: "libc6 (>= 2.3), libfreetype6" gives "libc6" and
        // "libfreetype6". Of alternatives written "a | b", only the first is kept.
        for (const auto& clause : juce::StringArray::fromTokens (controlField ("Depends"), ",", ""))
            depends.insert (clause.trim().upToFirstOccurrenceOf (" ", false, false));

        return depends;
    }

    /** Each file of this system that matches the pattern comes from a package that Depends names. */
    void expectFromADependedOnPackage (const juce::String& pattern)
    {
        const auto depends = dependedOn();
        // This asks the database of the system running the tests, not a throwaway root, so the
        // library or font must have been installed there from a package.
        const auto owners = run ({ "dpkg", "--search", pattern }, false);
        bool named = false;

        // A line can read "libc6:amd64, libc6:i386: /path". Cutting at ": " with its space leaves
        // the owners, and cutting each owner at ":" drops the architecture, giving "libc6". One
        // owner named by Depends is enough, since the pattern may match files in several packages.
        // If dpkg finds no owner, named stays false and the check fails.
        for (const auto& line : juce::StringArray::fromLines (owners.output))
            for (const auto& owner :
                 juce::StringArray::fromTokens (line.upToFirstOccurrenceOf (": ", false, false), ",", ""))
                named = named || depends.count (owner.trim().upToFirstOccurrenceOf (":", false, false)) > 0;

        EXPECT_TRUE (named) << pattern << " comes from " << owners.output
                            << "which Depends does not name: " << controlField ("Depends");
    }

    /** The libraries a binary links. */
    Paths neededBy (const juce::File& binary)
    {
        Paths needed;

        // The soname stands in square brackets at the end of the line, so "(NEEDED) Shared
        // library: [libc.so.6]" gives "libc.so.6".
        for (const auto& line : readelf ("--dynamic", binary))
            if (line.contains ("(NEEDED)"))
                needed.insert (
                    line.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false));

        return needed;
    }

    /** The sonames among a binary's strings, as strings(1) finds them, that it does not link: the
        libraries it opens by name. */
    Paths openedByName (const juce::File& binary)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (binary.loadFileAsData (bytes)) << binary.getFullPathName();
        // The whole string has to match, with one number after ".so.": "libX11.so.6" and
        // "libstdc++.so.6" are taken, while "libfoo.so" and "libfoo.so.1.2" are not.
        const std::regex soname ("lib[A-Za-z0-9_+-]+\\.so\\.[0-9]+");
        const auto* const data = static_cast<const char*> (bytes.getData());
        Paths names;
        std::string text;

        // The loop runs one step past the last byte so that a string reaching the end of the file
        // is tested too. The size check comes first in the condition below, so that extra step
        // reads no data.
        for (size_t i = 0; i <= bytes.getSize(); ++i)
        {
            // Collects a run of printable ASCII. A byte above 127 fails one of the two comparisons
            // whether char is signed or not, and so ends the run.
            if (i < bytes.getSize() && data[i] >= ' ' && data[i] <= '~')
            {
                text += data[i];
                continue;
            }

            // The cheap prefix test spares running the regular expression on each of the binary's
            // many strings.
            if (text.compare (0, 3, "lib") == 0 && std::regex_match (text, soname))
                names.insert (text);

            text.clear();
        }

        // The names of linked libraries are also stored as strings in the binary, so they were
        // picked up above and are taken out here.
        for (const auto& library : neededBy (binary))
            names.erase (library);

        return names;
    }

    /** The font files this process has mapped: FreeType maps each face it opens, for as long as
        it is open. */
    Paths mappedFontFiles()
    {
        Paths files;
        std::ifstream maps ("/proc/self/maps");

        for (std::string line; std::getline (maps, line);)
        {
            // The fields before the path hold no slash, so the path is what begins at the first
            // one. Anonymous mappings and entries such as [heap] have none and give an empty
            // string. A font mapped in several pieces has several lines, which the set merges.
            const auto path = juce::String (line).fromFirstOccurrenceOf ("/", true, false);

            if (path.isNotEmpty() && juce::File (path).hasFileExtension ("ttf;otf;pfb;pcf"))
                files.insert (path);
        }

        return files;
    }

    TEST (DebianPackage, ListsExactlyTheBuiltFilesOwnedByRootWithDataPermissions)
    {
        const auto entries = packageListing();
        const auto expected = keysOf (expectedFiles());
        Paths files, folders;

        for (const auto& [path, entry] : entries)
        {
            SCOPED_TRACE (path.toStdString());
            EXPECT_EQ (entry.owner, "root/root");

            if (entry.mode.startsWith ("d"))
            {
                folders.insert (path);
                EXPECT_EQ (entry.mode, "drwxr-xr-x");
            }
            else
            {
                files.insert (path);

                // Only programs need the execute bit. The plug-in binaries are shared libraries,
                // which the loader maps without it, so they are held to the same mode as data.
                if (path.startsWith ("usr/bin/"))
                    EXPECT_EQ (entry.mode, "-rwxr-xr-x") << "a program";
                else
                    EXPECT_EQ (entry.mode, "-rw-r--r--") << "a regular data file";
            }
        }

        EXPECT_EQ (files, expected);
        // The listing has an entry for the package's top folder, which foldersOf() never returns.
        folders.erase ("");
        EXPECT_EQ (folders, foldersOf (expected)) << "only the folders that hold the files";
    }

    TEST (DebianPackage, HoldsTheBuildsFilesWithTheBinariesStripped)
    {
        const TempFolder unpacked;
        const auto extracted =
            run ({ "dpkg-deb", "--extract", package.getFullPathName(), unpacked.folder.getFullPathName() });
        ASSERT_EQ (extracted.exitCode, 0) << extracted.output;

        int binaries = 0;

        for (const auto& [path, source] : expectedFiles())
        {
            // The count is of the build's files, not the packaged ones. expectedFiles() silently
            // leaves out a plug-in that is missing from the build, and without the check after the
            // loop its absence could go unnoticed.
            binaries += isElf (source) ? 1 : 0;
            expectCopyOf (unpacked.file (path), source, path);
        }

        EXPECT_EQ (binaries, 5) << "VST 2.4, VST3, LV2, CLAP and brindle-host";
    }

    TEST (DebianPackage, HasNoMaintainerScripts)
    {
        // Nothing for dpkg to run: the package installs into any root, as any user.
        const TempFolder control;
        const auto extracted =
            run ({ "dpkg-deb", "--control", package.getFullPathName(), control.folder.getFullPathName() });
        ASSERT_EQ (extracted.exitCode, 0) << extracted.output;
        // An exact match also rules out control files other than scripts, such as conffiles or
        // triggers.
        EXPECT_EQ (entriesUnder (control.folder), Paths ({ "control", "md5sums" }));
    }

    TEST (DebianPackage, ControlFieldsNameThePackageAndEveryLibraryItLinks)
    {
        EXPECT_EQ (controlField ("Package"), "brindle");
        EXPECT_EQ (controlField ("Version"), BRINDLE_VERSION);
        EXPECT_EQ (controlField ("Architecture"),
                   run ({ "dpkg", "--print-architecture" }, false).output.trim());
        EXPECT_EQ (controlField ("Section"), "sound");
        // In the pattern "?*" stands for at least one character, so the name and each part of the
        // address must be there.
        EXPECT_TRUE (controlField ("Maintainer").matchesWildcard ("?* <?*@?*.?*>", false))
            << controlField ("Maintainer");
        EXPECT_EQ (controlField ("Homepage"), BrindleIdentity::webAddress);

        const auto description = juce::StringArray::fromLines (controlField ("Description"));
        // The first line is the synopsis, which must not begin with the package's own name, in any
        // case of letters.
        EXPECT_TRUE (description[0].isNotEmpty() && !description[0].startsWithIgnoreCase ("brindle"));
        EXPECT_GE (description.size(), 3) << "a synopsis and a long description";

        // Each library a packaged binary needs comes from a package that Depends names.
        Paths needed;

        // The build's binaries are read without unpacking the package. Stripping leaves the
        // dynamic section alone, so the packaged ones link the same libraries.
        for (const auto& [path, source] : expectedFiles())
            if (isElf (source))
                needed.merge (neededBy (source));

        // If readelf gave nothing, the loop below would have nothing to check and would pass; this
        // makes that a failure.
        EXPECT_TRUE (needed.count ("libc.so.6")) << "readelf found the libraries";

        for (const auto& library : needed)
            expectFromADependedOnPackage ("*/" + library);
    }

    TEST (DebianPackage, DependsOnThePackageOfEachFontFileTheEditorDrawsWith)
    {
        Paths fonts;

        {
            // The order of these three matters: JUCE is started before the processor and the
            // editor exist, and is shut down after both are destroyed, as locals go in reverse
            // order.
            const juce::ScopedJuceInitialiser_GUI gui;
            BrindleAudioProcessor processor;
            const auto holder = EditorHolder::makeFor (processor, 1.0f);
            // The image is thrown away. Taking it makes the editor paint itself, which opens the
            // fonts it uses.
            holder->createComponentSnapshot (holder->getLocalBounds(), true, 1.0f);
            // This has to happen inside the block, while the editor and JUCE are alive, because a
            // font's mapping goes away when its face is closed.
            fonts = mappedFontFiles();
        }

        ASSERT_FALSE (fonts.empty()) << "the editor drew with no font file mapped";

        for (const auto& font : fonts)
            expectFromADependedOnPackage (font);
    }

    TEST (DebianPackage, LintianReportsNoErrorOrWarning)
    {
        // A display limit of 0 lifts lintian's cap on repeated tags, so no finding is cut from the
        // report.
        const auto lintian = run ({ "lintian", "--tag-display-limit", "0", package.getFullPathName() });
        juce::StringArray errors;

        for (const auto& line : juce::StringArray::fromLines (lintian.output))
            if (line.startsWith ("E: ") || line.startsWith ("W: "))
                errors.add (line);

        // Comparing joined text, not a count, makes a failure show the offending lines.
        EXPECT_EQ (errors.joinIntoString ("\n"), "");
        // Catches a run of lintian that failed without printing a line of either kind.
        EXPECT_EQ (lintian.exitCode, 0) << lintian.output;
        // Printed on success as well, so that remarks below the level of a warning can be read.
        std::cout << lintian.output;
    }

    /** dpkg on a root of its own, with an administrative folder of its own, as root or not. */
    class DebianPackageInstall : public ::testing::Test
    {
    protected:
        DebianPackageInstall()
        {
            // dpkg will not work on a root that lacks its status file; an empty one means that
            // nothing is installed.
            root.file ("var/lib/dpkg").createDirectory();
            root.file ("var/lib/dpkg/status").create();
        }

        ChildRun dpkg (const juce::StringArray& arguments) const
        {
            // dpkg looks for ldconfig and start-stop-daemon on PATH, which may lack sbin for users.
            juce::StringArray command{ "env",
                                       "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                       "dpkg",
                                       "--root=" + root.folder.getFullPathName(),
                                       "--log=/dev/null",
                                       "--force-depends",
                                       "--force-script-chrootless" };

            if (geteuid() != 0)
                command.add ("--force-not-root");

            // The action and its operands come last, after all the options.
            command.addArray (arguments);
            return run (command);
        }

        juce::String status() const
        {
            // For a package that this root does not know, dpkg-query complains on its error stream
            // and prints nothing else. Leaving errors out gives an empty string, which the purge
            // test relies on.
            return run ({ "dpkg-query",
                          "--root=" + root.folder.getFullPathName(),
                          "--show",
                          "--showformat=${Status} ${Version}",
                          "brindle" },
                        false)
                .output;
        }

        // GoogleTest makes a new fixture object for each test, so each one starts from an empty
        // root.
        const TempFolder root;
    };

    TEST_F (DebianPackageInstall, IntoAThrowawayRootWhereAHostLoadsItAndPurgeRemovesEveryFile)
    {
        const auto installed = dpkg ({ "--install", package.getFullPathName() });
        ASSERT_EQ (installed.exitCode, 0) << installed.output;
        EXPECT_EQ (status(), juce::String ("install ok installed ") + BRINDLE_VERSION);

        const auto expected = keysOf (expectedFiles());
        auto everything = expected;
        everything.merge (foldersOf (expected));
        // Only usr is compared, because var in this root holds dpkg's own database.
        const auto usr = root.file ("usr");
        Paths installedEntries;

        for (const auto& path : entriesUnder (usr))
            installedEntries.insert ("usr/" + path);

        // entriesUnder() leaves out the folder it starts from, while foldersOf() counts "usr" as
        // an ancestor.
        installedEntries.insert ("usr");
        EXPECT_EQ (installedEntries, everything);

        const auto info = run ({ root.file ("usr/bin/brindle-host").getFullPathName(),
                                 "info",
                                 root.file ("usr/lib/vst/Brindle.so").getFullPathName() });
        ASSERT_EQ (info.exitCode, 0) << info.output;
        std::map<juce::String, juce::String> fields;

        // Each line is split at its first colon, so a value may itself contain colons. A field
        // that is absent reads as an empty string below and fails its comparison.
        for (const auto& line : juce::StringArray::fromLines (info.output))
            fields[line.upToFirstOccurrenceOf (":", false, false)] =
                line.fromFirstOccurrenceOf (":", false, false).trim();

        EXPECT_EQ (fields["effect name"], BrindleIdentity::name) << info.output;
        EXPECT_EQ (fields["vendor"], BrindleIdentity::vendor);
        EXPECT_EQ (fields["inputs"], "2");
        EXPECT_EQ (fields["outputs"], "2");

        // LV2 hosts find the installed bundle where they search.
        const auto lv2ls =
            run ({ "env", "LV2_PATH=" + root.file ("usr/lib/lv2").getFullPathName(), "lv2ls" }, false);
        EXPECT_EQ (lv2ls.exitCode, 0);
        EXPECT_EQ (lv2ls.output.trim(), BrindleIdentity::lv2Uri);

        // A CLAP host loads the installed module and makes the plug-in.
        const ClapTestHost clapHost (root.file ("usr/lib/clap/Brindle.clap").getFullPathName().toStdString());
        ASSERT_TRUE (clapHost.isLoaded()) << clapHost.getError();
        EXPECT_STREQ (clapHost.getPlugin()->desc->id, BrindleIdentity::clapId);

        // The package is purged and not just removed, so that dpkg also forgets its status entry.
        // clapHost is still in scope here; Linux allows a file to be deleted even while it is
        // mapped.
        const auto purged = dpkg ({ "--purge", "brindle" });
        ASSERT_EQ (purged.exitCode, 0) << purged.output;
        // dpkg deletes the folders it has emptied, so usr itself has to be gone, not only the
        // files.
        EXPECT_FALSE (usr.exists()) << entriesUnder (usr).size() << " entries left under usr";
        EXPECT_EQ (status(), "");
    }

    /** The package installed into a throwaway root, and the paths of its files there. */
    class InstalledDebianPackage : public DebianPackageInstall
    {
    protected:
        // The installation is done here and not in a constructor because ASSERT macros return,
        // which a constructor does not allow. A fatal failure here also makes GoogleTest skip the
        // test's body.
        void SetUp() override
        {
            const auto installed = dpkg ({ "--install", package.getFullPathName() });
            ASSERT_EQ (installed.exitCode, 0) << installed.output;
        }

        juce::String installed (const juce::String& path) const { return root.file (path).getFullPathName(); }
    };

    TEST_F (InstalledDebianPackage, DependsOnThePackagesOfTheLibrariesItsBinariesOpenByName)
    {
        Paths opened;

        // The entries include folders, so the file check comes before the look at the contents.
        for (const auto& path : entriesUnder (root.file ("usr")))
            if (const auto file = root.file ("usr/" + path); file.existsAsFile() && isElf (file))
                opened.merge (openedByName (file));

        // Without this, a scan that found nothing would let the loop below pass unchecked.
        ASSERT_FALSE (opened.empty()) << "no installed binary names a library it does not link";

        for (const auto& library : opened)
            expectFromADependedOnPackage ("*/" + library);

        // What the plug-in opens while it shows its editor, as the dynamic linker reports it, is
        // among them.
        const TempFolder work;
        const auto plugIn = installed ("usr/lib/vst/Brindle.so");
        // xvfb-run supplies a virtual display, with -a choosing a free server number. The
        // variables are set by env inside it, so LD_DEBUG traces the host and not the X server.
        // The trace goes to the error stream, hence the separate capture, and HOME points to a
        // temporary folder.
        const auto shown = ChildRun::withErrorsApart ({ "xvfb-run",
                                                        "-a",
                                                        "-s",
                                                        "-screen 0 640x480x24",
                                                        "env",
                                                        "HOME=" + work.folder.getFullPathName(),
                                                        "LD_DEBUG=files",
                                                        installed ("usr/bin/brindle-host"),
                                                        "screenshot",
                                                        plugIn,
                                                        work.file ("editor.png").getFullPathName() });
        ASSERT_EQ (shown.exitCode, 0) << shown.errors;
        Paths loaded;

        // A line such as "file=libXcursor.so.1 [0];  dynamically loaded by /path/Brindle.so [0]"
        // gives "libXcursor.so.1". The space after the plug-in's path stops a longer path from
        // matching, and libraries opened by others are passed over.
        for (const auto& line : juce::StringArray::fromLines (shown.errors))
            if (line.contains ("dynamically loaded by " + plugIn + " "))
                loaded.insert (line.fromFirstOccurrenceOf ("file=", false, false)
                                   .upToFirstOccurrenceOf (" ", false, false));

        EXPECT_FALSE (loaded.empty()) << shown.errors;

        // This tests the string scan itself. The reverse is not required, as a binary can name
        // libraries that this one run did not open.
        for (const auto& library : loaded)
            EXPECT_TRUE (opened.count (library))
                << library << " is opened by the plug-in but not found among its strings";
    }

    /** The commands of a brindle-host, from the usage line it prints when given none. */
    juce::StringArray commandsOf (const juce::String& program)
    {
        // From "usage: brindle-host tone|render ..." this takes "tone" and "render". Without a
        // usage line on the error stream the list is empty, which the calling test rejects.
        const auto usage = ChildRun::withErrorsApart ({ program });
        EXPECT_NE (usage.exitCode, 0);
        auto names = juce::StringArray::fromTokens (
            usage.errors.fromFirstOccurrenceOf ("usage: brindle-host ", false, false)
                .upToFirstOccurrenceOf (" ", false, false),
            "|",
            "");
        names.removeEmptyStrings();
        return names;
    }

    /** The commands whose usage begins a line of the text, as "brindle-host help|--help ...". */
    Paths commandsListedIn (const juce::String& text)
    {
        Paths listed;

        // The indent is trimmed first. Only the first word after the program's name is read, and
        // split at "|", so both "help" and "--help" count as listed.
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.trimStart().startsWith ("brindle-host "))
                for (const auto& name :
                     juce::StringArray::fromTokens (line.trimStart()
                                                        .fromFirstOccurrenceOf (" ", false, false)
                                                        .upToFirstOccurrenceOf (" ", false, false),
                                                    "|",
                                                    ""))
                    listed.insert (name);

        return listed;
    }

    TEST_F (InstalledDebianPackage, TheHostsHelpAndManualPageNameEveryCommand)
    {
        // The program's own usage line is the reference, so a new command fails this test until
        // both the help and the manual page name it.
        const auto commands = commandsOf (installed ("usr/bin/brindle-host"));
        ASSERT_FALSE (commands.isEmpty());

        const auto help = run ({ installed ("usr/bin/brindle-host"), "--help" }, false);
        ASSERT_EQ (help.exitCode, 0) << help.output;

        // In the C locale groff writes plain hyphens, and no line breaks inside a command's name.
        const auto manual = run ({ "env",
                                   "LC_ALL=C",
                                   "MANWIDTH=200",
                                   "MANPAGER=cat",
                                   "man",
                                   "--no-hyphenation",
                                   "--no-justification",
                                   "--local-file",
                                   installed ("usr/share/man/man1/brindle-host.1.gz") });
        ASSERT_EQ (manual.exitCode, 0) << manual.output;
        EXPECT_TRUE (manual.output.contains ("brindle-host - ")) << "a NAME section:\n" << manual.output;

        const auto inHelp = commandsListedIn (help.output);
        const auto inManual = commandsListedIn (manual.output);

        for (const auto& command : commands)
        {
            EXPECT_TRUE (inHelp.count (command)) << command << " is missing from --help:\n" << help.output;
            EXPECT_TRUE (inManual.count (command)) << command << " is missing from the manual page:\n"
                                                   << manual.output;
        }
    }

    TEST_F (InstalledDebianPackage, TheHostRunsTheSwapPresetThroughTheVst2PlugIn)
    {
        const TempFolder work;
        const auto tone = work.file ("tone.wav"), swapped = work.file ("swapped.wav");
        const auto host = installed ("usr/bin/brindle-host");

        // The host makes its own test signal, a quarter of a second long, so no audio file has to
        // be supplied.
        const auto written = run ({ host, "tone", tone.getFullPathName(), "--seconds", "0.25" });
        ASSERT_EQ (written.exitCode, 0) << written.output;
        const auto rendered = run ({ host,
                                     "render",
                                     installed ("usr/lib/vst/Brindle.so"),
                                     tone.getFullPathName(),
                                     swapped.getFullPathName(),
                                     "--preset",
                                     installed ("usr/share/brindle/presets/swap.xml") });
        ASSERT_EQ (rendered.exitCode, 0) << rendered.output;

        const auto input = WavFile::read (tone).audio, output = WavFile::read (swapped).audio;
        ASSERT_EQ (input.getNumChannels(), 2);
        ASSERT_EQ (output.getNumChannels(), 2);
        // With two equal channels the checks below would pass even if nothing was swapped.
        ASSERT_NE (WavFile::channel (input, 0), WavFile::channel (input, 1)) << "a swap would not show";
        // Both directions are needed: this line alone would also pass if the input's second
        // channel had been copied to both outputs.
        EXPECT_EQ (WavFile::channel (output, 0), WavFile::channel (input, 1));
        EXPECT_EQ (WavFile::channel (output, 1), WavFile::channel (input, 0));
    }
} // namespace

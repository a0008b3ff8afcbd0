#pragma once

#include "toolkit/FileDialogs.h"

#include <vector>

/** Answers every file request at once with a file set in advance; File() stands for a cancel. */
class FakeFileDialogs : public FileDialogs
{
public:
    void askForFile (const Request& request, FileCallback onFinished) override
    {
        requests.push_back (request);
        onFinished (answer);
    }

    void reportSaveFailure (const juce::File& file) override { reportedFailures.add (file); }

    juce::File answer;
    std::vector<Request> requests;
    juce::Array<juce::File> reportedFailures;
};

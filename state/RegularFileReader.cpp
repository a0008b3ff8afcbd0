/*
 * Reads a whole file into memory under a size limit, with one implementation for Windows and one
 * for POSIX systems that take the same steps. The path is looked at first and then opened, and
 * what was opened is checked again through its handle, so the verdict rests on the object that the
 * bytes come from. The read then asks for one byte more than the limit, and a file that supplies
 * it is reported as too large. Every unsuccessful exit goes through failure(), which hands out no
 * bytes, and a small owner object closes the handle on whichever way out is taken.
 */
#include "RegularFileReader.h"

#if JUCE_WINDOWS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace
{
    using Outcome = RegularFileReader::Outcome;

    class Handle
    {
    public:
        explicit Handle (HANDLE opened) noexcept
            : handle (opened)
        {
        }

        ~Handle()
        {
            // CreateFileW reports failure with INVALID_HANDLE_VALUE rather than null, so that is
            // the value with nothing to close.
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle (handle);
        }

        const HANDLE handle;

        JUCE_DECLARE_NON_COPYABLE (Handle)
    };

    RegularFileReader::Result failure (Outcome outcome, DWORD error = 0)
    {
        RegularFileReader::Result result;
        result.outcome = outcome;

        // Zero stands for no system error: outcomes decided by the checks here, such as tooLarge,
        // leave systemError empty.
        if (error != 0)
            result.systemError = "Windows error " + juce::String ((juce::uint32) error);

        return result;
    }

    // A file may grow between the look and the read: one byte past the limit tells a file too
    // large, whatever size it claimed.
    bool readAtMost (HANDLE handle, size_t limit, juce::MemoryBlock& bytes)
    {
        // The block takes the whole limit at first, whatever the file's size, and is cut to what
        // arrived at the end.
        bytes.setSize (limit);
        size_t total = 0;

        while (total < limit)
        {
            DWORD got = 0;
            // ReadFile takes a 32-bit count while size_t may be wider, so a call asks for at most
            // 1048576 bytes and the cast loses nothing. With a limit of 1048577, a full first read
            // leaves a second one asking for 1 byte.
            const auto wanted = (DWORD) juce::jmin (limit - total, (size_t) 1 << 20);

            if (!ReadFile (handle, static_cast<char*> (bytes.getData()) + total, wanted, &got, nullptr))
                return false;

            // Success with no bytes is how ReadFile reports the end of the file.
            if (got == 0)
                break;

            total += got;
        }

        bytes.setSize (total);
        return true;
    }
} // namespace

RegularFileReader::Result RegularFileReader::read (const juce::File& file, size_t maxSize)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return failure (Outcome::missing);

    const auto attributes = GetFileAttributesW (path.toWideCharPointer());

    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        // Fetched at once, before another system call can replace the thread's last error. An
        // error such as access denied counts as failed, not missing.
        const auto error = GetLastError();
        return failure (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Outcome::missing
                                                                                       : Outcome::failed,
                        error);
    }

    // Without this test a directory would end as failed, since CreateFileW does not open one with
    // the flags used below.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return failure (Outcome::notARegularFile);

    // Sharing reading, writing and deletion lets the open succeed while another program has the
    // file open for writing, and does not stop others from renaming or deleting it.
    const Handle opened (CreateFileW (path.toWideCharPointer(),
                                      GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL,
                                      nullptr));

    if (opened.handle == INVALID_HANDLE_VALUE)
        return failure (Outcome::failed, GetLastError());

    // Names such as CON or NUL open devices, and pipes are not files either.
    if (GetFileType (opened.handle) != FILE_TYPE_DISK)
        return failure (Outcome::notARegularFile);

    LARGE_INTEGER size{};

    if (!GetFileSizeEx (opened.handle, &size))
        return failure (Outcome::failed, GetLastError());

    if ((juce::uint64) size.QuadPart > maxSize)
        return failure (Outcome::tooLarge);

    Result result;

    // With a maxSize of 100, up to 101 bytes are asked for: a file of 100 passes, and a 101st byte
    // gives tooLarge. maxSize must be below the largest size_t, or the sum wraps to 0.
    if (!readAtMost (opened.handle, maxSize + 1, result.bytes))
        return failure (Outcome::failed, GetLastError());

    if (result.bytes.getSize() > maxSize)
        return failure (Outcome::tooLarge);

    result.outcome = Outcome::read;
    return result;
}

#else

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using Outcome = RegularFileReader::Outcome;

    class Descriptor
    {
    public:
        explicit Descriptor (int openedFd) noexcept
            : fd (openedFd)
        {
        }

        ~Descriptor()
        {
            // open() gives -1 on failure, while 0 is a valid descriptor and has to be closed too.
            if (fd >= 0)
                ::close (fd);
        }

        const int fd;

        JUCE_DECLARE_NON_COPYABLE (Descriptor)
    };

    RegularFileReader::Result failure (Outcome outcome, int error = 0)
    {
        RegularFileReader::Result result;
        result.outcome = outcome;

        if (error != 0)
            result.systemError = std::strerror (error);

        return result;
    }

    // Applied both to the path and to the opened descriptor, so the two looks cannot differ in
    // their rule. Outcome::read means here that the file may be read, not that it has been.
    Outcome kindOf (const struct stat& info, size_t maxSize) noexcept
    {
        if (!S_ISREG (info.st_mode))
            return Outcome::notARegularFile;

        return (juce::uint64) info.st_size > maxSize ? Outcome::tooLarge : Outcome::read;
    }

    // A file may grow between the look and the read: one byte past the limit tells a file too
    // large, whatever size it claimed.
    bool readAtMost (int fd, size_t limit, juce::MemoryBlock& bytes)
    {
        bytes.setSize (limit);
        size_t total = 0;

        while (total < limit)
        {
            const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + total, limit - total);

            if (got == 0)
                break;

            // EINTR means a signal arrived before any byte did, so the loop asks again instead of
            // failing.
            if (got < 0 && errno != EINTR)
                return false;

            // An interrupted call returned -1, which would become a huge number if it were cast
            // and added.
            total += got > 0 ? (size_t) got : 0;
        }

        bytes.setSize (total);
        return true;
    }
} // namespace

RegularFileReader::Result RegularFileReader::read (const juce::File& file, size_t maxSize)
{
    const auto path = file.getFullPathName();
    struct stat info;

    if (path.isEmpty())
        return failure (Outcome::missing);

    // Looked at before opening, since opening some devices already does something.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return failure (errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::failed, errno);

    if (kindOf (info, maxSize) != Outcome::read)
        return failure (kindOf (info, maxSize));

    // O_NONBLOCK makes a FIFO open at once instead of waiting for a writer, O_NOCTTY keeps a
    // terminal from becoming the process's controlling one, and O_CLOEXEC keeps the descriptor out
    // of programs started meanwhile.
    const Descriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    // A file that vanished after the first look ends here as failed, not as missing.
    if (descriptor.fd < 0)
        return failure (Outcome::failed, errno);

    // The same look again at what was opened, in case the entry was swapped meanwhile.
    if (::fstat (descriptor.fd, &info) != 0)
        return failure (Outcome::failed, errno);

    if (kindOf (info, maxSize) != Outcome::read)
        return failure (kindOf (info, maxSize));

    Result result;

    if (!readAtMost (descriptor.fd, maxSize + 1, result.bytes))
        return failure (Outcome::failed, errno);

    if (result.bytes.getSize() > maxSize)
        return failure (Outcome::tooLarge);

    result.outcome = Outcome::read;
    return result;
}

#endif

#pragma once

#include <mutex>

/** JUCE's GUI services, which every plug-in instance of the process shares: the first instance
    starts them unless the process runs them already, and the last one shuts down what was started.
    The instances also share the atoms made on the host's display (HostDisplayAtoms).

    Hosts create and close instances on whatever threads they like, so hold lock() while making or
    deleting an instance and around these calls: no start or stop overlaps another. makeUser and
    deleteUser do all of that for one instance.
*/
struct SharedGuiServices
{
    static std::mutex& lock();

    /** Before an instance is made: starts JUCE's GUI services if nothing runs them yet. */
    static void addUser();

    /** Once an instance is deleted, or could not be made: shuts down what addUser started when no
        instance is left, DeletedAtShutdown objects included, so that the next one starts afresh.
    */
    static void removeUser();

    /** What make gives, made as a user of the services; a null result or an exception, which is
        passed on, leaves the services as if make had never run.
    */
    template <typename Make>
    static auto makeUser (Make&& make)
    {
        const std::scoped_lock hold (lock());
        addUser();
        decltype (make()) made{};

        try
        {
            made = make();
        }
        catch (...)
        {
            removeUser();
            throw;
        }

        if (made == nullptr)
            removeUser();

        return made;
    }

    /** Deletes a user that makeUser made, then shuts down what no user needs any more. */
    template <typename User>
    static void deleteUser (User* user)
    {
        const std::scoped_lock hold (lock());
        delete user;
        removeUser();
    }
};

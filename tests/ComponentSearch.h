/*
 * Searches a component tree with one recursive walk. The other functions hand find() a test for a
 * name, a tooltip or a label's text and cast what comes back. Results are borrowed pointers into
 * the tree, good only while the component lives.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Finds the widgets of an editor the way a user tells them apart: by name, text or tooltip. */
struct ComponentSearch
{
    using Predicate = std::function<bool (juce::Component&)>;

    /** The first match among the root's descendants, depth first; null if there is none. */
    static juce::Component* find (juce::Component& root, const Predicate& matches)
    {
        for (auto* child : root.getChildren())
        {
            /* A child is tested before its own children, and its whole subtree before the next
               sibling: for a panel holding a button, followed by a label, the order is panel,
               button, label. */
            if (matches (*child))
                return child;

            if (auto* found = find (*child, matches))
                return found;
        }

        return nullptr;
    }

    template <typename Type = juce::Component>
    static Type* named (juce::Component& root, const juce::String& name)
    {
        /* The type plays no part in the search: if the first component of that name is not a Type,
           the result is null, even if a later one would fit. */
        return dynamic_cast<Type*> (
            find (root, [&name] (juce::Component& c) { return c.getName() == name; }));
    }

    template <typename Type = juce::Component>
    static Type* withTooltip (juce::Component& root, const juce::String& tooltip)
    {
        return dynamic_cast<Type*> (find (root,
                                          [&tooltip] (juce::Component& c)
                                          {
                                              auto* client = dynamic_cast<juce::SettableTooltipClient*> (&c);
                                              return client != nullptr && client->getTooltip() == tooltip;
                                          }));
    }

    static juce::Label* labelWithText (juce::Component& root, const juce::String& text)
    {
        return dynamic_cast<juce::Label*> (find (root,
                                                 [&text] (juce::Component& c)
                                                 {
                                                     /* Here the type is part of the test, so a button
                                                        with the same text is passed over. */
                                                     auto* label = dynamic_cast<juce::Label*> (&c);
                                                     return label != nullptr && label->getText() == text;
                                                 }));
    }
};

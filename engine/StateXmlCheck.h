#pragma once

#include <juce_core/juce_core.h>

namespace qo
{

/** True when the text can be handed to the framework's XML parser as a state (a preset file's):
    one element tree within the limits of a state (StateLimits.h), every name one that a state may
    hold (stateLimits::isStorableName), every attribute value valid UTF-8, and no DTD and no entity
    but the five XML defines and character references to Unicode scalar values.

    The framework's parser recurses once per level of elements, so deep nesting overflows the
    stack, and it expands the entities a DTD declares, each inside the other, without bound: a
    self-referencing entity recurses until the stack overflows, nested ones expand to gigabytes.
    None of that can happen to a text this accepts. The check looks at each byte once, before any
    of it is parsed; it reads no further than the end of the first element, as the parser does.
    It is stricter than the parser where that costs a preset file nothing: the plug-in's own files
    hold an XML declaration, one root element of empty elements and white space. */
bool isReadableStateXml (const juce::String& text);

} // namespace qo

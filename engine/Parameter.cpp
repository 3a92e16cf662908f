/*
 * Looks a parameter up by id in the tree and narrows it to the requested type with dynamic_cast,
 * so an unknown id and a parameter of another type both come back as null.
 */
#include "Parameter.h"

namespace qo
{
namespace
{
    template <typename ParameterType>
    ParameterType* getTypedParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id)
    {
        // dynamic_cast of a null pointer is itself null, so an unknown id needs no separate check.
        return dynamic_cast<ParameterType*> (state.getParameter (id));
    }
} // namespace

juce::AudioParameterFloat* getFloatParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id)
{
    return getTypedParameter<juce::AudioParameterFloat> (state, id);
}

juce::AudioParameterChoice* getChoiceParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id)
{
    return getTypedParameter<juce::AudioParameterChoice> (state, id);
}

juce::AudioParameterInt* getIntParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id)
{
    return getTypedParameter<juce::AudioParameterInt> (state, id);
}

juce::AudioParameterBool* getBoolParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id)
{
    return getTypedParameter<juce::AudioParameterBool> (state, id);
}

} // namespace qo

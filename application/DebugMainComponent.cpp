/*
 * Fixed-size white content for the debug window; resized has nothing to lay out.
 */
#include "application/DebugMainComponent.h"

DebugMainComponent::DebugMainComponent()
{
    setSize(width, height);
}

DebugMainComponent::~DebugMainComponent() = default;

void DebugMainComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void DebugMainComponent::resized() {}

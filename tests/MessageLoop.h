#pragma once

namespace kelvo::test
{

/** Runs the framework's message loop on the calling thread, which must be the message thread,
    for about `milliseconds`: timers fire and posted messages are delivered, as they would be in
    a host's idle time. Unlike MessageManager::runDispatchLoopUntil it needs no modal loops,
    which the plug-in keeps switched off. */
void runMessageLoopFor (int milliseconds);

} // namespace kelvo::test

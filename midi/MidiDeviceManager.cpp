/*
 * Chooses and opens the instrument's input and output on the port wrapper, either by saved port
 * names or by the indexes the scanner last found. In automatic mode, openPorts first starts a scan
 * and returns false. scanFinished later sets scanDone and tells the listeners, and a later
 * openPorts call then uses the found indexes. Foreground operations hold lock while the ports are
 * in use.
 */
#include "midi/MidiDeviceManager.h"

namespace midi
{
MidiDeviceManager::MidiDeviceManager()
{
    port.createClient("MidiDevice");
    scanner.addListener(this);
}

MidiDeviceManager::~MidiDeviceManager()
{
    scanner.removeListener(this);
    // Ports close before the client they belong to is disposed.
    closePorts();
    port.disposeClient();
}

bool MidiDeviceManager::openPorts()
{
    if (portsOpen)
        return true;

    if (autoScan)
    {
        if (!scanDone)
        {
            scanDone = false;
            scanner.startScan(familyId, memberId);
            return false;
        }
        const int inputIndex = scanner.getFoundInputIndex();
        const int outputIndex = scanner.getFoundOutputIndex();
        // -1 means the last scan found nothing, so nothing is opened.
        if (inputIndex == -1 || outputIndex == -1 || !port.openInput(inputIndex))
            return false;
        if (port.openOutput(outputIndex))
        {
            portsOpen = true;
            return true;
        }
        // The output failed, so the input is closed again; the ports are never left half open.
        port.closeInput();
        return false;
    }

    const int sourceCount = CDWXMidi::getNumberOfSources();
    int inputIndex = -1;
    // The first source whose name matches wins.
    for (int i = 0; i < sourceCount && inputIndex == -1; ++i)
        if (CDWXMidi::getSourceName(i) == inPortName)
            inputIndex = i;
    if (inputIndex == -1 || !port.openInput(inputIndex))
        return false;

    const int destinationCount = CDWXMidi::getNumberOfDestinations();
    for (int j = 0; j < destinationCount; ++j)
    {
        if (CDWXMidi::getDestinationName(j) != outPortName)
            continue;
        if (port.openOutput(j))
        {
            portsOpen = true;
            return true;
        }
        // Only the first destination with the matching name is tried.
        break;
    }
    port.closeInput();
    return false;
}

void MidiDeviceManager::closePorts()
{
    if (!portsOpen)
        return;
    // The listener lock is released again before the ports close, so no
    // callback waiting for it can block the closing.
    port.removeAllListeners();
    port.closeInput();
    port.closeOutput();
    portsOpen = false;
}

void MidiDeviceManager::scanFinished()
{
    // Set before the listeners hear of it, so a listener calling openPorts takes the found-indexes
    // path instead of starting another scan.
    scanDone = true;
    notifyListeners([](MidiDeviceManagerListener& listener) { listener.deviceScanFinished(); });
}
} // namespace midi

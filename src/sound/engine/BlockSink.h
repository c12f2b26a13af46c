#pragma once

#include <cstddef>
#include <cstdint>

class IDocumentUi;

// Where an engine puts what it captured: the consumer of its blocks (the document's real-time
// processing in the program, a recorder in tests). The engine copies each block into the sink's
// capture area, asks whether the consumer is still busy with the last block and, when it is not,
// marks it busy and hands the block over with a request code; the consumer clears the busy mark
// when it has finished with the block (the view, at the end of its drawing).
//
// Threads: every call comes from the thread that owns the engine (the user-interface thread), in
// the order above; the sink needs no locking of its own against the engine. Ownership: the sink
// owns the capture area and the messages' user interface; the engine only borrows them for the
// duration of a call and keeps no pointer into the area. The sink outlives every engine that
// holds it.
class IBlockSink {
public:
    virtual ~IBlockSink() = default;

    // True while the consumer has not finished with the last block handed over.
    virtual bool Busy() const = 0;
    // Sets or clears the busy mark: set just before a hand-over, cleared when a run starts.
    virtual void SetBusy(bool busy) = 0;
    // Copies `bytes` bytes of a captured block into the capture area, as many as fit; nothing
    // when there is no area.
    virtual void Capture(const std::uint8_t* data, std::size_t bytes) = 0;
    // Hands the block in the capture area to the consumer with request code `code`.
    virtual void HandOver(int code) = 0;
    // Where the engine's messages go.
    virtual IDocumentUi& Ui() = 0;
};

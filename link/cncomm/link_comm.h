// CLinkComm: the link's serial port, which hands every received chunk to
// the link's frame parser and starts it clean on every open.
#pragma once

#include "cncomm.h"
#include "link_transport.h"

namespace zentrac {

class CLinkComm final : public CnComm {
public:
    explicit CLinkComm(ByteSink& sink) : CnComm(true), sink_(sink) {}
    ~CLinkComm() override { Close(); }

protected:
    void OnOpened() override { sink_.on_stream_start(); }
    void OnReceive() override;

private:
    ByteSink& sink_;
};

} // namespace zentrac

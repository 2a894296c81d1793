/*
 * Maps the link's transport calls onto one serial port object and turns its outcomes into LINK_
 * codes. The first open creates that object and later reopens reuse it. Once interrupt has run,
 * send and reopen_if_needed return an error.
 */
#include "serial_transport.h"

#include "platform/com_ports.h"
#include "zentrac/zentrac.h"

namespace zentrac {

std::unique_ptr<LinkTransport> MakeSerialTransport(int com_port)
{
    return std::make_unique<SerialTransport>(com_port);
}

int SerialTransport::open(ByteSink& sink)
{
    if (!comm_)
        comm_ = std::make_unique<CLinkComm>(sink);
    return comm_->Open(com_port_) ? LINK_OK : LINK_ERR_SERIAL_OPEN;
}

int SerialTransport::send(std::span<const std::uint8_t> frame)
{
    if (!comm_ || !comm_->IsOpen() || interrupted_)
        return LINK_ERR_NO_TRANSPORT;
    const qm::WriteOutcome out = comm_->Write(frame);
    // For an 8-byte frame, 0 bytes written gives 20 and 3 bytes written gives 1.
    if (out.written == 0)
        return LINK_ERR_SERIAL_LOST;
    return out.written < frame.size() ? LINK_ERR_NO_TRANSPORT : LINK_OK;
}

int SerialTransport::reopen_if_needed()
{
    if (!comm_ || interrupted_)
        return LINK_ERR_SERIAL_OPEN;
    if (comm_->IsOpen())
        return LINK_OK;
    return comm_->Open(com_port_) ? LINK_OK : LINK_ERR_SERIAL_OPEN;
}

int SerialTransport::check_present()
{
    if (!comm_ || !comm_->IsOpen())
        return LINK_OK;
    // The port stays closed when the device is absent, so a later reopen_if_needed tries it again.
    comm_->Close();
    if (!qm::ComPortPresent(com_port_))
        return LINK_ERR_SERIAL_OPEN;
    return comm_->Open(com_port_) ? LINK_OK : LINK_ERR_SERIAL_OPEN;
}

void SerialTransport::interrupt()
{
    // Set before the wake-up, so a thread released by it already finds the flag in send or
    // reopen_if_needed.
    interrupted_ = true;
    if (comm_)
        comm_->Interrupt();
}

void SerialTransport::begin_reply_wait(bool take_queued)
{
    if (comm_)
        comm_->TakeReadTurn(take_queued);
}

void SerialTransport::read_reply_until(std::chrono::steady_clock::time_point deadline,
                                       const std::function<bool()>& done)
{
    if (comm_)
        comm_->ReceiveUntil(deadline, done);
}

void SerialTransport::end_reply_wait()
{
    if (comm_)
        comm_->GiveReadTurn();
}

void SerialTransport::close()
{
    if (comm_)
        comm_->Close();
}

} // namespace zentrac

#pragma once
#include <functional>
#include <memory>

namespace qelui::ui {

class UI_Node;

// A notification from a node; it carries its sender.
class Message {
public:
    explicit Message(UI_Node* sender) : sender_(sender) {}
    virtual ~Message() = default;
    UI_Node* GetSender() const { return sender_; }

private:
    UI_Node* sender_;
};

// Handlers are held strongly by the node they are given to.
using MessageHandler = std::shared_ptr<std::function<void(Message*)>>;

}  // namespace qelui::ui

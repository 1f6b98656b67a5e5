#!/usr/bin/env python3
"""Peer for pacing and keys: a ball on a 400x500 Tk canvas, one step every after(20), or with
--tasten standing still while the Right and Left keys move it.

The window is laid out as the board's (titled "Spieltafel", 408x549, the canvas at +4,+4 with a
1-pixel black frame), so that the same harness measures both.
"""
import sys
import tkinter as tk

root = tk.Tk()
root.title("Spieltafel")
root.geometry("408x549")
canvas = tk.Canvas(root, width=400, height=500, bg="white", highlightthickness=0, borderwidth=0)
canvas.place(x=4, y=4)
canvas.create_rectangle(0, 0, 399, 499, outline="black", width=1)
state = {"x": 20, "dx": 2}
ball = canvas.create_oval(20, 240, 40, 260, outline="black", width=1)


def step():
    x = state["x"] + state["dx"]
    if x <= 1 or x + 20 >= 398:
        state["dx"] = -state["dx"]
    state["x"] = x
    canvas.coords(ball, x, 240, x + 20, 260)
    root.after(20, step)


def key(ev):
    state["x"] += 2 if ev.keysym == "Right" else -2
    canvas.coords(ball, state["x"], 240, state["x"] + 20, 260)


if "--tasten" in sys.argv[1:]:
    state["x"] = 200
    canvas.coords(ball, 200, 240, 220, 260)
    root.bind("<Right>", key)
    root.bind("<Left>", key)
else:
    root.after(20, step)
root.mainloop()

"""Our WaveNet in PyTorch, with the exact computation and weight order of the .nam runtime.

One layer array: a 1x1 rechannel from the input, 23 dilated layers of 3 channels (dilated conv
with bias plus a 1x1 input mixin, LeakyReLU 0.01, 1x1 residual with bias) whose activations are
summed into the head, a causal head convolution of 16 taps with bias, and a fixed output scale.
"""
import json

import numpy as np
import torch
from torch import nn
import torch.nn.functional as F

CHANNELS = 3
KERNEL_SIZES = [6] * 14 + [15, 15] + [6] * 7
DILATIONS = [1, 3, 7, 17, 41, 101, 239] * 2 + [1, 13] + [1, 3, 7, 17, 41, 101, 239]
HEAD_KERNEL = 16
NEGATIVE_SLOPE = 0.01
HEAD_SCALE = 0.02
WEIGHT_COUNT = 1871
RECEPTIVE_FIELD = 1 + sum(d * (k - 1) for d, k in zip(DILATIONS, KERNEL_SIZES)) + HEAD_KERNEL - 1


class Layer(nn.Module):
    def __init__(self, kernel_size, dilation):
        super().__init__()
        self.conv = nn.Conv1d(CHANNELS, CHANNELS, kernel_size, dilation=dilation, bias=True)
        self.mixin = nn.Conv1d(1, CHANNELS, 1, bias=False)
        self.layer1x1 = nn.Conv1d(CHANNELS, CHANNELS, 1, bias=True)
        self.shrink = dilation * (kernel_size - 1)

    def forward(self, x, condition):
        """Valid (unpadded) causal step: the output is shorter than x by dilation*(kernel-1)."""
        z = self.conv(x) + self.mixin(condition[..., self.shrink:])
        a = F.leaky_relu(z, NEGATIVE_SLOPE)
        return x[..., self.shrink:] + self.layer1x1(a), a


class WaveNet(nn.Module):
    def __init__(self):
        super().__init__()
        self.rechannel = nn.Conv1d(1, CHANNELS, 1, bias=False)
        self.layers = nn.ModuleList(Layer(k, d) for k, d in zip(KERNEL_SIZES, DILATIONS))
        self.head = nn.Conv1d(CHANNELS, 1, HEAD_KERNEL, bias=True)
        self.register_buffer("head_scale", torch.tensor(HEAD_SCALE))

    def forward(self, x):
        """x: (batch, samples). Returns the last samples - RECEPTIVE_FIELD + 1 outputs."""
        condition = x.unsqueeze(1)
        h = self.rechannel(condition)
        accumulator = None
        for layer in self.layers:
            h, a = layer(h, condition)
            condition = condition[..., layer.shrink:]
            accumulator = a if accumulator is None else accumulator[..., layer.shrink:] + a
        return (self.head_scale * self.head(accumulator)).squeeze(1)

    def process(self, x):
        """Output for every input sample, as the runtime gives it after a reset with prewarm:
        the history before the first sample is the steady state of a silent input."""
        padded = F.pad(x, (RECEPTIVE_FIELD - 1, 0))
        return self.forward(padded)

    def flat_weights(self):
        """All parameters in the order of the .nam file's "weights" list."""
        parts = [self.rechannel.weight]
        for layer in self.layers:
            parts += [layer.conv.weight, layer.conv.bias, layer.mixin.weight,
                      layer.layer1x1.weight, layer.layer1x1.bias]
        parts += [self.head.weight, self.head.bias, self.head_scale.reshape(1)]
        flat = torch.cat([p.detach().reshape(-1) for p in parts]).to(torch.float32)
        assert flat.numel() == WEIGHT_COUNT, flat.numel()
        return flat

    def load_flat_weights(self, weights):
        """Inverse of flat_weights, to check a .nam file against the module."""
        weights = torch.as_tensor(np.asarray(weights, dtype=np.float32))
        if weights.numel() != WEIGHT_COUNT:
            raise ValueError(f"expected {WEIGHT_COUNT} weights, got {weights.numel()}")
        position = 0

        def take(parameter):
            nonlocal position
            n = parameter.numel()
            parameter.data.copy_(weights[position:position + n].reshape(parameter.shape))
            position += n

        with torch.no_grad():
            take(self.rechannel.weight)
            for layer in self.layers:
                for p in (layer.conv.weight, layer.conv.bias, layer.mixin.weight,
                          layer.layer1x1.weight, layer.layer1x1.bias):
                    take(p)
            take(self.head.weight)
            take(self.head.bias)
            take(self.head_scale)


def nam_config():
    layers = len(DILATIONS)
    film = {"active": False, "shift": True, "groups": 1}
    return {
        "layers": [{
            "input_size": 1,
            "condition_size": 1,
            "head": {"out_channels": 1, "kernel_size": HEAD_KERNEL, "bias": True},
            "channels": CHANNELS,
            "kernel_sizes": KERNEL_SIZES,
            "dilations": DILATIONS,
            "activation": [{"type": "LeakyReLU", "negative_slope": NEGATIVE_SLOPE}] * layers,
            "bottleneck": CHANNELS,
            "head1x1": {"active": False, "out_channels": 1, "groups": 1},
            "layer1x1": {"active": True, "groups": 1},
            "groups_input": 1,
            "groups_input_mixin": 1,
            "conv_pre_film": film, "conv_post_film": film,
            "input_mixin_pre_film": film, "input_mixin_post_film": film,
            "activation_pre_film": film, "activation_post_film": film,
            "layer1x1_post_film": film, "head1x1_post_film": film,
            "gating_mode": ["none"] * layers,
            "secondary_activation": [None] * layers,
            "slimmable": None,
        }],
        "head": None,
        "head_scale": HEAD_SCALE,
    }


def nam_document(model, metadata):
    weights = [float(f"{w:.9g}") for w in model.flat_weights().tolist()]
    return {"version": "0.7.0", "metadata": metadata, "architecture": "WaveNet",
            "config": nam_config(), "weights": weights, "sample_rate": 48000}


def load_nam(path):
    with open(path) as f:
        document = json.load(f)
    if document["config"] != json.loads(json.dumps(nam_config())):
        raise ValueError(f"{path}: not the shape this trainer writes")
    model = WaveNet()
    model.load_flat_weights(document["weights"])
    return model, document

"""A second, plain-numpy reading of a .nam weight list, independent of the PyTorch module.

Written straight from the runtime's rules (tap k of a kernel K with dilation d sees the sample
d*(K-1-k) steps back; the history before the first sample is that of a long silence), it checks
that the module and its weight order compute what the runtime computes.
"""
import numpy as np

import wavenet


def forward(weights, x):
    weights = np.asarray(weights, dtype=np.float64)
    position = 0

    def take(*shape):
        nonlocal position
        n = int(np.prod(shape))
        block = weights[position:position + n].reshape(shape)
        position += n
        return block

    # A silence as long as the receptive field brings every history to its steady state.
    context = wavenet.RECEPTIVE_FIELD - 1
    x = np.concatenate([np.zeros(context), np.asarray(x, dtype=np.float64)])

    def causal(w, signal, dilation):
        """y[t] = sum_k w[:, :, k] . signal[t - dilation*(K-1-k)], zero before the start."""
        out_channels, _, taps = w.shape
        y = np.zeros((out_channels, signal.shape[1]))
        for k in range(taps):
            lag = dilation * (taps - 1 - k)
            shifted = np.zeros_like(signal)
            shifted[:, lag:] = signal[:, :signal.shape[1] - lag]
            y += w[:, :, k] @ shifted
        return y

    condition = x[None, :]
    h = take(wavenet.CHANNELS, 1) @ condition
    head_input = np.zeros_like(h)
    for kernel, dilation in zip(wavenet.KERNEL_SIZES, wavenet.DILATIONS):
        conv = take(wavenet.CHANNELS, wavenet.CHANNELS, kernel)
        conv_bias = take(wavenet.CHANNELS)
        mixin = take(wavenet.CHANNELS, 1)
        residual = take(wavenet.CHANNELS, wavenet.CHANNELS)
        residual_bias = take(wavenet.CHANNELS)
        z = causal(conv, h, dilation) + conv_bias[:, None] + mixin @ condition
        a = np.where(z > 0, z, wavenet.NEGATIVE_SLOPE * z)
        h = h + residual @ a + residual_bias[:, None]
        head_input += a
    head = take(1, wavenet.CHANNELS, wavenet.HEAD_KERNEL)
    head_bias = take(1)
    scale = take(1)[0]
    if position != len(weights):
        raise ValueError(f"{len(weights) - position} weights left over")
    y = scale * (causal(head, head_input, 1)[0] + head_bias[0])
    return y[context:]

// Turns the numbered frame pictures of a share video into one looping animated GIF. One frame is encoded per
// delivery, so that a long video does not hold up the game's frames, and each step reports its progress. The
// file is written beside its final name and renamed into place, so a failure leaves no half a video.
package tembril.app;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Iterator;
import java.util.function.IntConsumer;

import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageTypeSpecifier;
import javax.imageio.ImageWriter;
import javax.imageio.metadata.IIOMetadata;
import javax.imageio.metadata.IIOMetadataNode;
import javax.imageio.stream.ImageOutputStream;

import tembril.host.Host;

final class ShareVideoWriter {
    /** The progress values: any other value is the share of frames encoded so far. */
    static final int FAILED = -1;
    static final int DONE = 100;

    /** GIF delays are in hundredths of a second; the game renders 24 frames a second. */
    private static final String FRAME_DELAY = "4";
    private static final String GIF_FORMAT = "javax_imageio_gif_image_1.0";

    private final Path folder;
    private final String prefix;
    private final int lastFrame;
    private final Path target;
    private final Path temporary;
    private final IntConsumer progress;
    private ImageWriter writer;
    private ImageOutputStream output;

    private ShareVideoWriter(Path folder, String prefix, int lastFrame, Path target, IntConsumer progress) {
        this.folder = folder;
        this.prefix = prefix;
        this.lastFrame = lastFrame;
        this.target = target;
        this.temporary = target.resolveSibling(target.getFileName() + ".tmp");
        this.progress = progress;
    }

    /**
     * Encodes folder/prefix0.jpg to folder/prefix{lastFrame}.jpg into the GIF `target`, from the next delivery
     * on, one frame a delivery. `progress` hears each step, then DONE once the file is in place, or FAILED.
     */
    static void start(Path folder, String prefix, int lastFrame, Path target, IntConsumer progress) {
        ShareVideoWriter video = new ShareVideoWriter(folder, prefix, lastFrame, target, progress);
        if (lastFrame < 0 || prefix.isEmpty()) {
            Host.post(new Runnable() {
                @Override
                public void run() {
                    progress.accept(FAILED);
                }
            });
            return;
        }
        Host.post(new Runnable() {
            @Override
            public void run() {
                video.step(0);
            }
        });
    }

    private void step(int index) {
        try {
            if (index == 0) open();
            writeFrame(index);
            if (index == lastFrame) {
                finish();
                progress.accept(DONE);
                return;
            }
        } catch (IOException | RuntimeException failure) {
            log("the share video could not be written: " + failure.getMessage());
            abandon();
            progress.accept(FAILED);
            return;
        }
        progress.accept((index + 1) * DONE / (lastFrame + 1));
        Host.post(new Runnable() {
            @Override
            public void run() {
                step(index + 1);
            }
        });
    }

    private void open() throws IOException {
        Iterator<ImageWriter> writers = ImageIO.getImageWritersByFormatName("gif");
        if (!writers.hasNext()) throw new IOException("no GIF writer");
        Files.createDirectories(target.getParent());
        writer = writers.next();
        output = ImageIO.createImageOutputStream(Files.newOutputStream(temporary));
        if (output == null) throw new IOException("no output stream for " + temporary);
        writer.setOutput(output);
        writer.prepareWriteSequence(null);
    }

    private void writeFrame(int index) throws IOException {
        Path file = folder.resolve(prefix + index + ".jpg");
        BufferedImage read = Files.isRegularFile(file) ? ImageIO.read(file.toFile()) : null;
        if (read == null) throw new IOException("the frame " + file.getFileName() + " is missing or unreadable");
        BufferedImage frame = new BufferedImage(read.getWidth(), read.getHeight(), BufferedImage.TYPE_INT_RGB);
        frame.getGraphics().drawImage(read, 0, 0, null);
        writer.writeToSequence(new IIOImage(frame, null, frameMetadata(frame, index == 0)), null);
    }

    /** Each frame waits its time; the first also makes the video loop for ever. */
    private IIOMetadata frameMetadata(BufferedImage frame, boolean first) throws IOException {
        IIOMetadata metadata =
            writer.getDefaultImageMetadata(ImageTypeSpecifier.createFromRenderedImage(frame), writer.getDefaultWriteParam());
        IIOMetadataNode root = (IIOMetadataNode) metadata.getAsTree(GIF_FORMAT);
        IIOMetadataNode control = new IIOMetadataNode("GraphicControlExtension");
        control.setAttribute("disposalMethod", "none");
        control.setAttribute("userInputFlag", "FALSE");
        control.setAttribute("transparentColorFlag", "FALSE");
        control.setAttribute("delayTime", FRAME_DELAY);
        control.setAttribute("transparentColorIndex", "0");
        root.appendChild(control);
        if (first) {
            IIOMetadataNode extensions = new IIOMetadataNode("ApplicationExtensions");
            IIOMetadataNode loop = new IIOMetadataNode("ApplicationExtension");
            loop.setAttribute("applicationID", "NETSCAPE");
            loop.setAttribute("authenticationCode", "2.0");
            loop.setUserObject(new byte[] {1, 0, 0});  // sub-block 1, repeat count 0: for ever
            extensions.appendChild(loop);
            root.appendChild(extensions);
        }
        metadata.setFromTree(GIF_FORMAT, root);
        return metadata;
    }

    private void finish() throws IOException {
        writer.endWriteSequence();
        output.close();
        writer.dispose();
        output = null;
        writer = null;
        Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }

    private void abandon() {
        try {
            if (output != null) output.close();
        } catch (IOException ignored) {
            // Removed below either way.
        }
        if (writer != null) writer.dispose();
        output = null;
        writer = null;
        try {
            Files.deleteIfExists(temporary);
        } catch (IOException ignored) {
            // Nothing more to clean.
        }
    }

    private static void log(String line) {
        System.err.println("java: " + line);
    }
}
